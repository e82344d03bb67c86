add_executable(tarnex_bench_driver ${CMAKE_CURRENT_LIST_DIR}/driver_bench.cpp)
tarnex_warnings(tarnex_bench_driver)
target_link_libraries(tarnex_bench_driver PRIVATE
    tarnex_driver tarnex_test_support tarnex_ui_ncurses benchmark::benchmark_main)
