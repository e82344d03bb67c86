#include "driver/case_driver.h"

int main() { return RunCaseDriver() == ProgramEnd::Shutdown ? 0 : 0; }
