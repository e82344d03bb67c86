# The observation readers: IOD, UK and RDE lines (with the frame conversion of what they read),
# station lists, and the line splitter they share.
find_path(ERFA_INCLUDE_DIR erfa.h REQUIRED)
find_library(ERFA_LIBRARY erfa REQUIRED)
foreach(format iod uk rde)
    tarnex_fuzz_target(fuzz_${format} ${PROJECT_SOURCE_DIR}/observations/line_reader.cpp
        ${PROJECT_SOURCE_DIR}/observations/frames.cpp)
    target_include_directories(fuzz_${format} PRIVATE ${ERFA_INCLUDE_DIR})
    target_link_libraries(fuzz_${format} PRIVATE ${ERFA_LIBRARY})
endforeach()
tarnex_fuzz_target(fuzz_stations ${PROJECT_SOURCE_DIR}/observations/stations.cpp
    ${PROJECT_SOURCE_DIR}/observations/input_lines.cpp)
tarnex_fuzz_target(fuzz_input_lines ${PROJECT_SOURCE_DIR}/observations/input_lines.cpp)
