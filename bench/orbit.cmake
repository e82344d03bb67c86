add_executable(tarnex_bench_orbit
    ${CMAKE_CURRENT_LIST_DIR}/orbit_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/orbit_allocations.cpp
    ${CMAKE_CURRENT_LIST_DIR}/unchecked_residuals.cpp)
tarnex_warnings(tarnex_bench_orbit)
target_link_libraries(tarnex_bench_orbit PRIVATE tarnex_orbit tarnex_bench_main)
