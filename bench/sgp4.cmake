add_executable(tarnex_bench_sgp4 ${CMAKE_CURRENT_LIST_DIR}/sgp4_bench.cpp)
tarnex_warnings(tarnex_bench_sgp4)
# The node script that runs satellite.js lies beside the source.
target_compile_definitions(tarnex_bench_sgp4 PRIVATE TARNEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_link_libraries(tarnex_bench_sgp4 PRIVATE tarnex_elsets tarnex_sgp4 tarnex_bench_main)
