#include "tests/support/case_file.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

CaseFile ReadCaseFile(const std::string& path) {
    CaseFile file;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const auto separator = line.find(" = ");
        if (separator != std::string::npos)
            file[line.substr(0, separator)] = line.substr(separator + 3);
    }
    return file;
}

std::vector<std::string> CaseFilePaths() {
    const char* folder = std::getenv("TARNEX_CASES");
    const std::filesystem::path root = folder != nullptr ? folder : "../shared/cases";
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(root))
        if (entry.path().extension() == ".case")
            paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

void Append(std::vector<Key>& keys, const std::vector<Key>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
}

namespace {

// Empties the focused field and types `text` into it.
std::vector<Key> ReplaceField(const std::string& text) {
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
        if (form != start.lastFormAzEl)
            keys.push_back(Key::Tab);
        keys.push_back(Key::Enter);
    }
    std::vector<std::string> texts = {file.at("site.latitude"), file.at("site.longitude"),
                                      file.at("site.altitude"), file.at(obs + "date"),
                                      file.at(obs + "time"),    file.at(obs + "angle1"),
                                      file.at(obs + "angle2")};
    if (n < 3)
        texts.push_back(file.at(obs + "height"));
    const int firstField = start.typeSite ? 1 : 4;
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
