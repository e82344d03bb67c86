/*
 * Finds and parses the case files, and turns a parsed case into the keystrokes that enter it in
 * the program's forms. Lookups of required keys use at(), so a case lacking one throws
 * std::out_of_range instead of typing an empty field; ValueOf is the lenient lookup. The key
 * builders depend on where the focus starts and which form is offered first, which the caller
 * passes in and CaseEntryKeys carries from one observation to the next.
 */
#include "tests/support/case_file.h"

#include "tests/support/repository.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Ends a test or benchmark program that has no cases to work on: it cannot run at all.
[[noreturn]] void NoCases(const std::string& what) {
    std::fprintf(stderr, "tarnex cases: %s\n", what.c_str());
    std::exit(1);
}

} // namespace

std::string CaseFolder() {
    const char* folder = std::getenv("TARNEX_CASES");
    // A variable that is set but empty counts as unset.
    if (folder != nullptr && *folder != '\0')
        return folder;
    return (std::filesystem::path(REPOSITORY_FOLDER) / "tests" / "cases").string();
}

CaseFile ReadCaseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        NoCases("cannot read the case file " + path);
    CaseFile file;
    std::string line;
    while (std::getline(in, line)) {
        // Lines without " = " are skipped, and a repeated key keeps its last value. "a = b = c"
        // gives key "a" and value "b = c".
        const auto separator = line.find(" = ");
        if (separator != std::string::npos)
            file[line.substr(0, separator)] = line.substr(separator + 3);
    }
    return file;
}

CaseFile ReadCase(const std::string& name) {
    return ReadCaseFile((std::filesystem::path(CaseFolder()) / name).string());
}

std::vector<std::string> CaseFilePaths() {
    const std::string folder = CaseFolder();
    std::error_code error;
    std::vector<std::string> paths;
    // The error_code forms report a failure in `error` instead of throwing, for the opening and
    // for each step; either ends the loop and is handled below.
    for (auto entry = std::filesystem::directory_iterator(folder, error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
        if (entry->path().extension() == ".case")
            paths.push_back(entry->path().string());
    if (error)
        NoCases("no case folder " + folder + " (" + error.message() + ")");
    if (paths.empty())
        NoCases("no *.case file in the case folder " + folder);
    // Directory order is unspecified; sorting makes runs repeatable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::string ValueOf(const CaseFile& file, const std::string& key) {
    const auto found = file.find(key);
    return found == file.end() ? std::string() : found->second;
}

namespace {

// Empties the focused field and types `text` into it.
std::vector<Key> ReplaceField(const std::string& text) {
    // Backspace erases to the left, so the cursor goes to the end first. Twenty of them clear a
    // text of up to 20 characters.
    std::vector<Key> keys{Key::End};
    keys.insert(keys.end(), 20, Key::Backspace);
    Append(keys, Type(text));
    return keys;
}

} // namespace

std::vector<Key> ObservationKeys(const CaseFile& file, int n, const FormStart& start) {
    const std::string obs = "obs" + std::to_string(n) + ".";
    const int form = file.at(obs + "form") == "azel" ? -1 : 0;
    std::vector<Key> keys;
    if (start.asksForm) {
        // The question has two answers, so one Tab reaches the form that is not offered first.
        if (form != start.lastFormAzEl)
            keys.push_back(Key::Tab);
        keys.push_back(Key::Enter);
    }
    std::vector<std::string> texts = {file.at("site.latitude"), file.at("site.longitude"),
                                      file.at("site.altitude"), file.at(obs + "date"),
                                      file.at(obs + "time"),    file.at(obs + "angle1"),
                                      file.at(obs + "angle2")};
    // The form of observation 3 has no height field, so it has seven fields instead of eight.
    if (n < 3)
        texts.push_back(file.at(obs + "height"));
    // Fields 1 to 3 are the site; 4 is the date.
    const int firstField = start.typeSite ? 1 : 4;
    // Walks back from the field the form opens on: from 5 to 1 takes four ShiftTabs. The clamp
    // gives none when the focus starts earlier.
    keys.insert(keys.end(), static_cast<std::size_t>(std::max(0, start.firstFocus - firstField)),
                Key::ShiftTab);
    for (int field = firstField; field <= static_cast<int>(texts.size()); ++field) {
        if (field > firstField)
            keys.push_back(Key::Tab);
        Append(keys, ReplaceField(texts[static_cast<std::size_t>(field - 1)]));
    }
    keys.push_back(Key::Enter);
    return keys;
}

std::vector<Key> CaseEntryKeys(const CaseFile& file, int& lastFormAzEl) {
    std::vector<Key> keys;
    for (int n = 1; n <= 3; ++n) {
        // The first form opens on field 1 and the later ones on field 5, the time.
        const FormStart start{true, lastFormAzEl, n == 1 ? 1 : 5, true};
        Append(keys, ObservationKeys(file, n, start));
        lastFormAzEl = file.at("obs" + std::to_string(n) + ".form") == "azel" ? -1 : 0;
    }
    return keys;
}

std::vector<Key> SaveKeys(const CaseFile& file, const std::string& fileSpecification) {
    std::vector<Key> keys{Key::Enter};
    Append(keys, Type(file.at("save.name")));
    keys.push_back(Key::Tab);
    Append(keys, Type(file.at("save.identifier")));
    keys.push_back(Key::Tab);
    Append(keys, Type(fileSpecification));
    keys.push_back(Key::Enter);
    return keys;
}
