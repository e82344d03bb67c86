# Any numbers as mean elements and times, through SGP4/SDP4.
file(GLOB fuzz_model_sources ${PROJECT_SOURCE_DIR}/sgp4/*.cpp)
tarnex_fuzz_target(fuzz_sgp4 ${fuzz_model_sources})
