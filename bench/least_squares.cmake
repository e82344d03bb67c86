add_executable(tarnex_bench_least_squares
    ${CMAKE_CURRENT_LIST_DIR}/least_squares_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/orbit_allocations.cpp
    ${PROJECT_SOURCE_DIR}/tests/fit/synthetic_pass.cpp
    ${PROJECT_SOURCE_DIR}/tests/orbit/forward_model.cpp)
tarnex_warnings(tarnex_bench_least_squares)
target_include_directories(tarnex_bench_least_squares PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/orbit ${PROJECT_SOURCE_DIR}/tests/fit)
target_link_libraries(tarnex_bench_least_squares PRIVATE tarnex_fit tarnex_bench_main)
