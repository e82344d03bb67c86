# Any bytes through the four field checks. The checks are compiled into the target itself so
# that the fuzzer sees their coverage.
add_executable(fuzz_checks
    ${CMAKE_CURRENT_LIST_DIR}/fuzz_checks.cpp
    ${PROJECT_SOURCE_DIR}/entry/checks.cpp)
target_include_directories(fuzz_checks PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(fuzz_checks PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_options(fuzz_checks PRIVATE -fsanitize=fuzzer,address,undefined)
tarnex_warnings(fuzz_checks)
set_target_properties(fuzz_checks PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
