add_executable(tarnex_bench_identify
    ${CMAKE_CURRENT_LIST_DIR}/identify_bench.cpp
    ${PROJECT_SOURCE_DIR}/tests/identify/elsets_data.cpp)
tarnex_warnings(tarnex_bench_identify)
target_include_directories(tarnex_bench_identify PRIVATE ${PROJECT_SOURCE_DIR}/tests/identify)
target_link_libraries(tarnex_bench_identify PRIVATE tarnex_identify tarnex_bench_main)
