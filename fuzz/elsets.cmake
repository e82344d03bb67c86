# Any bytes as element-set lines: the reader, the writer on what it read, and the SGP4/SDP4
# model on every set it takes.
file(GLOB fuzz_sgp4_sources ${PROJECT_SOURCE_DIR}/sgp4/*.cpp)
tarnex_fuzz_target(fuzz_elsets ${PROJECT_SOURCE_DIR}/elsets/fields.cpp
    ${PROJECT_SOURCE_DIR}/elsets/epoch.cpp ${PROJECT_SOURCE_DIR}/elsets/set_lines.cpp
    ${PROJECT_SOURCE_DIR}/elsets/reader.cpp ${PROJECT_SOURCE_DIR}/elsets/writer.cpp
    ${fuzz_sgp4_sources})
