# Any bytes through the site-file parser.
tarnex_fuzz_target(fuzz_site ${PROJECT_SOURCE_DIR}/site/site_records.cpp)
