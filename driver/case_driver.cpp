#include "driver/case_driver.h"

ProgramEnd RunCaseDriver() { return ProgramEnd::Shutdown; }
