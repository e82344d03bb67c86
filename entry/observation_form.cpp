#include "entry/observation_form.h"

// Placeholder until the form lands: every entry is cancelled.
int16_t EnterObservation(int16_t, int16_t, Observation&, EntryState&, MonthLengths&) {
    return ENTRY_CANCELLED;
}
int16_t ChooseObservationForm(EntryCarryOver& carryOver) { return carryOver.lastFormAzEl; }
