/*
 * Renders a fitted pass as element lines in two styles. The published style takes the mean
 * elements and reports failure as text in `problem`; the other takes the result's own elements and
 * dates them from the middle observation. Both share the naming and numbering helpers, so a pass
 * has the same name in either.
 */
#include "commands/element_lines.h"

#include "elsets/fields.h"
#include "elsets/writer.h"
#include "results/epoch.h"
#include "results/format.h"

#include <cstdio>

namespace {

// An object text of any length other than five characters counts as no number and becomes 00000.
std::string CatalogueNumber(const Pass& pass) {
    if (pass.object.size() == 5)
        return pass.object;
    return "00000";
}

// Observation `m`'s date and time as the form's texts: MM/DD/YYYY and HH:MM:SS.SSSS.
void FormTexts(const Measurement& m, std::string& dateText, std::string& timeText) {
    char date[32];
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", m.month, m.day, m.year);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%07.4f", m.second);
    if (seconds[0] == '6') // 59.99995 and above would round into the next minute
        std::snprintf(seconds, sizeof seconds, "59.9999");
    char time[64];
    std::snprintf(time, sizeof time, "%02d:%02d:%s", m.hour, m.minute, seconds);
    dateText = date;
    timeText = time;
}

} // namespace

// The separating space appears only when both parts are known; with neither, the name is empty.
std::string PassName(const Pass& pass) {
    if (pass.object.empty())
        return pass.designator;
    if (pass.designator.empty())
        return pass.object;
    return pass.object + " " + pass.designator;
}

PublishedLines PublishedElementLines(const Pass& pass, const PassResult& result) {
    PublishedLines published;
    const MeanFit& mean = MeanFitOf(result);
    // Checked before any field is filled, so on failure `lines` stays empty and `problem` says
    // why.
    if (!mean.solved) {
        published.problem =
            "its mean elements are not determined (" +
            (mean.message.empty() ? std::string("not fitted") : mean.message) + ")";
        return published;
    }
    ElementSetEntry entry;
    entry.name = PassName(pass);
    // A five-character object that does not parse as a number falls back to 0 instead of failing
    // the pass.
    entry.catalogNumber = ParseCatalogNumber(CatalogueNumber(pass)).value_or(0);
    entry.designator = pass.designator;
    entry.elements = mean.elements;
    entry.elementNumber = 1;
    ElementSetLines lines;
    const ElementFieldError error = WriteElementSet(entry, lines);
    if (error != ElementFieldError::None) {
        published.problem =
            std::string("its element lines cannot be written: ") + ElementFieldErrorText(error);
        return published;
    }
    published.lines = {lines.nameLine, lines.line1, lines.line2};
    return published;
}

ElementLines TarnexElementLines(const Pass& pass, const PassResult& result) {
    std::string dateText;
    std::string timeText;
    FormTexts(pass.measurements[static_cast<std::size_t>(result.middle)], dateText, timeText);
    // The epoch is worked out on a copy because `result` is read-only here; it must precede
    // MakeResultTexts, which takes its texts from this copy.
    ElementSet elements = result.elements;
    DeriveEpoch(dateText, timeText, elements, MonthLengths{});
    return BuildElementLines(PassName(pass), CatalogueNumber(pass) + "U",
                             MakeResultTexts(elements));
}

std::string PublishedBlock(const ElementLines& lines) {
    return lines.nameLine + "\n" + lines.line1 + "\n" + lines.line2 + "\n";
}
