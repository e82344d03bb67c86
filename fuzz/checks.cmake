# Any bytes through the four field checks.
tarnex_fuzz_target(fuzz_checks ${PROJECT_SOURCE_DIR}/entry/checks.cpp
                   ${PROJECT_SOURCE_DIR}/orbit/decimal.cpp)
