# Any bytes as a file specification through the file-specification helpers.
tarnex_fuzz_target(fuzz_filespec ${PROJECT_SOURCE_DIR}/results/filespec.cpp
                   ${PROJECT_SOURCE_DIR}/results/file_errors.cpp
                   ${PROJECT_SOURCE_DIR}/orbit/errors.cpp)
