add_executable(tarnex_bench_fit
    ${CMAKE_CURRENT_LIST_DIR}/fit_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/child_peak.cpp
    ${PROJECT_SOURCE_DIR}/tests/fit/synthetic_lines.cpp
    ${PROJECT_SOURCE_DIR}/tests/fit/synthetic_pass.cpp
    ${PROJECT_SOURCE_DIR}/tests/orbit/forward_model.cpp)
tarnex_warnings(tarnex_bench_fit)
target_include_directories(tarnex_bench_fit PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/orbit ${PROJECT_SOURCE_DIR}/tests/fit)
target_compile_definitions(tarnex_bench_fit PRIVATE TARNEX_BINARY="$<TARGET_FILE:tarnex>")
target_link_libraries(tarnex_bench_fit PRIVATE tarnex_commands tarnex_bench_main)
add_dependencies(tarnex_bench_fit tarnex) # the memory benchmark runs the program
