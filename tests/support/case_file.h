#pragma once

// Reading the observation cases (key = value lines) and turning them into the keys a user types.

#include "ui/backend.h"

#include <map>
#include <string>
#include <vector>

using CaseFile = std::map<std::string, std::string>;

// The folder of the cases: TARNEX_CASES when set, else tests/cases of the repository the tests
// were built from.
[[nodiscard]] std::string CaseFolder();

// The keys and values of one case file; the value is everything after the first " = ".
// A file that cannot be opened ends the program: one line naming it, exit status 1.
[[nodiscard]] CaseFile ReadCaseFile(const std::string& path);

// Case file `name` (such as "leo_circular_radec.case") of the case folder, read as above.
[[nodiscard]] CaseFile ReadCase(const std::string& name);

// The *.case files of the case folder, sorted by name. A folder that is missing or holds no
// case ends the program: one line naming it, exit status 1.
[[nodiscard]] std::vector<std::string> CaseFilePaths();

// The value of `key`, or "" when the file has none.
[[nodiscard]] std::string ValueOf(const CaseFile& file, const std::string& key);

// What a form of the observation entry shows first, to type a case's observation into it.
struct FormStart {
    bool asksForm = true; // a new entry asks for the form first
    int lastFormAzEl = 0; // the form offered first in that question
    int firstFocus = 1;   // the field the form opens on
    bool typeSite = true; // replace the site fields (false: leave a loaded site as shown)
};

// The keys that answer the form question, replace every field of observation n (1..3) with the
// case's texts and accept the form with Enter.
[[nodiscard]] std::vector<Key> ObservationKeys(const CaseFile& file, int n, const FormStart& start);

// The keys for the three forms of a fresh case whose site is typed, the first form question
// offering `lastFormAzEl` first; `lastFormAzEl` becomes the form of observation 3.
[[nodiscard]] std::vector<Key> CaseEntryKeys(const CaseFile& file, int& lastFormAzEl);

// The keys of the save form: Enter on the save question, then name, identifier and file.
[[nodiscard]] std::vector<Key> SaveKeys(const CaseFile& file, const std::string& fileSpecification);
