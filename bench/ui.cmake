add_executable(tarnex_bench_ui ${CMAKE_CURRENT_LIST_DIR}/ui_bench.cpp)
tarnex_warnings(tarnex_bench_ui)
target_link_libraries(tarnex_bench_ui PRIVATE tarnex_ui_ncurses tarnex_ui benchmark::benchmark_main)
