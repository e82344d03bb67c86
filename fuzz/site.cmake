# Any bytes through the site-file parser. The parser is compiled into the target itself so that
# the fuzzer sees its coverage.
add_executable(fuzz_site
    ${CMAKE_CURRENT_LIST_DIR}/fuzz_site.cpp
    ${PROJECT_SOURCE_DIR}/site/site_records.cpp)
target_include_directories(fuzz_site PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(fuzz_site PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_options(fuzz_site PRIVATE -fsanitize=fuzzer,address,undefined)
tarnex_warnings(fuzz_site)
set_target_properties(fuzz_site PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
