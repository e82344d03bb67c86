# Any bytes as a file specification through the file-specification helpers. The helpers are
# compiled into the target itself so that the fuzzer sees their coverage.
add_executable(fuzz_filespec
    ${CMAKE_CURRENT_LIST_DIR}/fuzz_filespec.cpp
    ${PROJECT_SOURCE_DIR}/results/filespec.cpp
    ${PROJECT_SOURCE_DIR}/orbit/errors.cpp)
target_include_directories(fuzz_filespec PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(fuzz_filespec PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_options(fuzz_filespec PRIVATE -fsanitize=fuzzer,address,undefined)
tarnex_warnings(fuzz_filespec)
set_target_properties(fuzz_filespec PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
