#pragma once

#include "orbit/records.h"

#include <array>
#include <cstdint>
#include <string>

// The forms of an observation's direction, as Observation.azElForm and ChooseObservationForm
// give them.
inline constexpr int16_t AZ_EL_FORM = -1; // azimuth and elevation
inline constexpr int16_t RA_DEC_FORM = 0; // right ascension and declination

// The normalised, fixed-width texts of one observation, kept for re-editing.
struct ObservationText {
    std::string latitudeText;               // 8 characters
    std::string longitudeText;              // 9
    std::string altitudeText;               // 7
    std::string dateText;                   // 10, MM/DD/YYYY
    std::string timeText;                   // 13, HH:MM:SS.SSSS
    std::string azimuthText;                // 9; all blanks in the right ascension form
    std::string rightAscensionText;         // 13; all blanks in the azimuth form
    std::string elevationOrDeclinationText; // 8
    std::string heightText;                 // 5
};

// The texts carried from one form to the next, and the form chosen last.
struct EntryCarryOver {
    std::string latitudeText;
    std::string longitudeText;
    std::string altitudeText;
    std::string dateText;
    std::string timeText;
    int16_t lastFormAzEl = RA_DEC_FORM; // or AZ_EL_FORM
};

// What the entry form keeps for the whole run; the driver owns it.
struct EntryState {
    std::array<ObservationText, 3> texts{}; // observations 1..3
    EntryCarryOver carryOver;
};

inline constexpr int16_t ENTRY_ACCEPTED = -1;
inline constexpr int16_t ENTRY_CANCELLED = 0;

// The entry modes of EnterObservation.
inline constexpr int16_t ENTRY_NEW_SITE_TYPED = 0;  // a new entry, the site to be typed
inline constexpr int16_t ENTRY_NEW_SITE_KNOWN = -1; // a new entry, the site from the record
inline constexpr int16_t ENTRY_REEDIT_TIME = 2;     // a re-edit from the time field
inline constexpr int16_t ENTRY_REEDIT_HEIGHT = 5;   // a re-edit from the height field

// Runs the form of observation n (1..3) in `entryMode`: ENTRY_NEW_SITE_TYPED or
// ENTRY_NEW_SITE_KNOWN for a new entry, ENTRY_REEDIT_TIME or ENTRY_REEDIT_HEIGHT (any mode m of
// 2 or more re-edits from field m + 3). Writes `observation` only when every field has passed.
// Returns ENTRY_ACCEPTED, or ENTRY_CANCELLED when the user cancelled.
[[nodiscard]] int16_t EnterObservation(int16_t n, int16_t entryMode, Observation& observation,
                                       EntryState& entry, MonthLengths& monthLengths);

// Asks which form the observation is given in, offering the last one first; returns AZ_EL_FORM
// or RA_DEC_FORM and remembers it.
[[nodiscard]] int16_t ChooseObservationForm(EntryCarryOver& carryOver);
