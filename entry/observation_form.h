#pragma once

#include "orbit/records.h"

#include <array>
#include <cstdint>
#include <string>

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
    int16_t lastFormAzEl = 0; // -1 azimuth and elevation, 0 right ascension and declination
};

// What the entry form keeps for the whole run; the driver owns it.
struct EntryState {
    std::array<ObservationText, 3> texts{}; // observations 1..3
    EntryCarryOver carryOver;
};

inline constexpr int16_t ENTRY_ACCEPTED = -1;
inline constexpr int16_t ENTRY_CANCELLED = 0;

// Runs the form of observation n (1..3) in `entryMode` (0 new, site typed; -1 new, site from
// the record; 2 or more re-edit from field entryMode + 3). Writes `observation` only when every
// field has passed. Returns ENTRY_ACCEPTED, or ENTRY_CANCELLED when the user cancelled.
[[nodiscard]] int16_t EnterObservation(int16_t n, int16_t entryMode, Observation& observation,
                                       EntryState& entry, MonthLengths& monthLengths);

// Asks which form the observation is given in, offering the last one first; returns -1
// (azimuth and elevation) or 0 (right ascension and declination) and remembers it.
[[nodiscard]] int16_t ChooseObservationForm(EntryCarryOver& carryOver);
