add_executable(tarnex_bench_mean_fit
    ${CMAKE_CURRENT_LIST_DIR}/mean_fit_bench.cpp
    ${PROJECT_SOURCE_DIR}/tests/fit/model_points.cpp)
tarnex_warnings(tarnex_bench_mean_fit)
target_include_directories(tarnex_bench_mean_fit PRIVATE ${PROJECT_SOURCE_DIR}/tests/fit)
target_link_libraries(tarnex_bench_mean_fit PRIVATE tarnex_fit tarnex_bench_main)
