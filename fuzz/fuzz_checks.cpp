// Any bytes through the four field checks under every field code: nothing may crash, every
// answer is "OK" or a message of the checks' table, and a text that passes has its exact width.

#include "entry/checks.h"
#include "fuzz/require.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

namespace {

// Built on the first call and kept, so later inputs pay only for the lookup. A new or reworded
// message in the checks has to be entered here too, or the fuzzer stops on it.
const std::set<std::string>& Messages() {
    static const std::set<std::string> messages = [] {
        std::set<std::string> all = {"OK",
                                     "Incorrect Date Format",
                                     "Month Out of Range",
                                     "Year Out of Range",
                                     "Day Out of Range",
                                     "Incorrect Time Format",
                                     "Hour Out of Range",
                                     "Minute Out of Range",
                                     "Second Out of Range"};
        for (const char* name :
             {"Latitude", "Declination", "Elevation", "Longitude", "Azimuth", "Height"}) {
            all.insert(std::string("Incorrect ") + name + " Format");
            all.insert(std::string(name) + " Out of Range");
        }
        return all;
    }();
    return messages;
}

// Each code starts from a fresh copy of the input, because the check may rewrite its text in
// place. An accepted text must be 8 characters wide for codes 1 to 3 and 9 for codes 4 and 5; a
// refused one must be empty or start with something other than a blank.
void CheckAngles(const std::string& input) {
    for (int16_t code = 1; code <= 5; ++code) {
        std::string text = input;
        double value = 0;
        const std::string message = CheckAngleText(text, value, code);
        Require(Messages().count(message) == 1);
        if (message == "OK")
            Require(text.size() == (code <= 3 ? 8u : 9u));
        else
            Require(text.empty() || text.front() != ' ');
    }
}

// Accepted heights are 7 characters for code 1 and 5 for code 2. Nothing is required of a refused
// text here, unlike for angles.
void CheckHeights(const std::string& input) {
    for (int16_t code = 1; code <= 2; ++code) {
        std::string text = input;
        double value = 0;
        const std::string message = CheckHeightText(text, value, code);
        Require(Messages().count(message) == 1);
        if (message == "OK")
            Require(text.size() == (code == 1 ? 7u : 5u));
    }
}

void CheckDateAndTime(const std::string& input) {
    MonthLengths lengths;
    int16_t year = 0, month = 0, day = 0, hours = 0, minutes = 0;
    double seconds = 0;
    // The starting word has 9 characters, neither 10 nor 13, so a check that answers "OK" without
    // writing its output fails as surely as one that writes while refusing.
    std::string date = "unchanged";
    const std::string dateMessage = CheckDateText(input, year, month, day, date, lengths);
    Require(Messages().count(dateMessage) == 1);
    Require(dateMessage == "OK" ? date.size() == 10 : date == "unchanged");
    // Required after a refused date as well, so no input may leave February with another length.
    const int16_t february = LengthOf(lengths, 2);
    Require(february == 28 || february == 29);
    std::string time = "unchanged";
    const std::string timeMessage = CheckTimeText(input, hours, minutes, seconds, time);
    Require(Messages().count(timeMessage) == 1);
    Require(timeMessage == "OK" ? time.size() == 13 : time == "unchanged");
}

} // namespace

// The bytes are copied with their length, so NUL bytes inside the input reach the checks too.
// Every check gets the whole input, not a share of it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    CheckAngles(input);
    CheckHeights(input);
    CheckDateAndTime(input);
    return 0;
}
