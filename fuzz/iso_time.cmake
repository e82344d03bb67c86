# Any bytes as a UTC time of the command line, read and written back.
find_path(ERFA_INCLUDE_DIR erfa.h REQUIRED)
find_library(ERFA_LIBRARY erfa REQUIRED)
tarnex_fuzz_target(fuzz_iso_time ${PROJECT_SOURCE_DIR}/predict/utc_time.cpp)
target_include_directories(fuzz_iso_time PRIVATE ${ERFA_INCLUDE_DIR})
target_link_libraries(fuzz_iso_time PRIVATE ${ERFA_LIBRARY})
