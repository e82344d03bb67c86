/*
 * Gathers the entries of the given files, in order, in one draft and turns it into a catalogue at
 * the end. Until that last step `catalog` is untouched, so a file that cannot be read leaves it as
 * it was, though messages and `skipped` may already cover earlier files.
 */
#include "commands/catalog_input.h"

#include "commands/fit_inputs.h"
#include "elsets/reader.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <unistd.h>

bool LoadCatalog(const std::vector<std::string>& files, Catalog& catalog, std::ostream& error,
                 int64_t& skipped) {
    CatalogDraft draft;
    for (const std::string& file : files) {
        std::string problem = FileProblem(file);
        if (problem.empty() && access(file.c_str(), R_OK) != 0)
            problem = std::strerror(errno);
        if (!problem.empty()) {
            error << "tarnex: " << file << ": " << problem << "\n";
            return false;
        }
        const ElementSetReading reading = ReadElementSetFile(file);
        for (const std::string& message : reading.messages)
            error << message << "\n";
        // Added to the caller's count, never reset here.
        skipped += static_cast<int64_t>(reading.messages.size());
        AddEntries(draft, reading, file);
    }
    std::vector<std::string> messages;
    CatalogCounts counts;
    catalog = FinishCatalog(std::move(draft), messages, counts);
    for (const std::string& message : messages)
        error << message << "\n";
    skipped += counts.replaced + counts.refused;
    // Tested after `catalog` is assigned, so this failure does replace the caller's catalogue.
    if (catalog.sets.empty()) {
        error << "tarnex: the catalogue holds no element set the model can use\n";
        return false;
    }
    return true;
}
