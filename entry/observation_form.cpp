#include "entry/observation_form.h"

#include "entry/checks.h"
#include "orbit/decimal.h"
#include "orbit/time.h"
#include "ui/toolkit.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <tuple>

namespace {

constexpr int FORM_WINDOW = 1;
constexpr int BUTTON_OK = 1;
constexpr int BUTTON_CANCEL = 2;
const std::string AZIMUTH_BLANKS(9, ' ');
const std::string RIGHT_ASCENSION_BLANKS(13, ' ');

// The texts of one call that are not carried over: direction 1 (azimuth or right ascension),
// direction 2 (elevation or declination) and the height.
struct FormTexts {
    std::string direction1;
    std::string direction2;
    std::string height;
};

// Where the focus stands: on a button (1 OK, 2 Cancel) when `button` is not 0, else on `field`.
struct Focus {
    int button = 0;
    int field = 0;
};

// The values of an accepted form, as the checks read them.
struct FormValues {
    double latitude = 0;  // degrees
    double longitude = 0; // degrees
    double altitude = 0;  // metres
    int16_t year = 0;
    int16_t month = 0;
    int16_t day = 0;
    int16_t hours = 0;
    int16_t minutes = 0;
    double seconds = 0;
    double direction1 = 0; // azimuth, degrees, in the azimuth form
    int16_t rightAscensionHours = 0;
    int16_t rightAscensionMinutes = 0;
    double rightAscensionSeconds = 0;
    double direction2 = 0; // elevation or declination, degrees
    double height = 0;     // km
};

// An alert box, screen positions.
struct AlertBox {
    int top, left, bottom, right;
};

void PrintAt(int row, int col, const std::string& text) {
    PlaceCursor(row, col);
    PrintInWindow(2, text);
}

// Window 1 with its rules, the site and instant hints, labels and boxes.
void DrawFixedLayout(int16_t n) {
    OpenWindow(FORM_WINDOW, 3, 3, 23, 78, 0, 7, 0, 7, 15, 0, 0, 0, -1, 2,
               "Observation " + std::to_string(n));
    DrawRule(5);
    DrawRule(10);
    DrawRule(20);
    PrintAt(1, 13, " DD.DDDD");
    PrintAt(1, 38, " DDD.DDDD");
    PrintAt(1, 64, "MMMM.MM");
    PrintAt(3, 2, "Latitude:");
    PrintAt(3, 26, "Longitude:");
    PrintAt(3, 53, "Altitude:");
    PrintAt(6, 21, "MM/DD/YYYY");
    PrintAt(6, 58, "HH:MM:SS.SSSS");
    PrintAt(8, 2, "Observation Date:");
    PrintAt(8, 39, "Observation Time:");
    DrawBox(2, 12, 4, 22);
    DrawBox(2, 37, 4, 48);
    DrawBox(2, 63, 4, 72);
    DrawBox(7, 20, 9, 32);
    DrawBox(7, 57, 9, 72);
}

// The hints, labels and boxes of the two direction fields; the first box is as wide as its hint.
void DrawDirectionPart(bool azEl) {
    const std::string hint = azEl ? " DDD.DDDD" : "HH:MM:SS.SSSS";
    PrintAt(11, 20, hint);
    PrintAt(13, 2, azEl ? "        Azimuth:" : "Right Ascension:");
    DrawBox(12, 19, 14, static_cast<int>(hint.size()) + 21);
    PrintAt(11, 63, " DD.DDDD");
    PrintAt(13, 49, azEl ? "  Elevation:" : "Declination:");
    DrawBox(12, 62, 14, 72);
}

void DrawHeightPart() {
    PrintAt(17, 4, "Estimated Satellite Height above the Earth in Kilometers:");
    DrawBox(16, 63, 18, 72);
}

// A site value as decimal text for its check. A whole number of 0 to 9 would be a single
// character, which the angle check refuses; its point is added ("5" becomes "5.") so that a
// valid kept or loaded site passes.
std::string SiteValueText(double value) {
    std::string text = (value < 0 ? "-" : "") + MagnitudeDigits(value);
    if (text.size() == 1)
        text += ".";
    return text;
}

// The site texts of observation 1 from its record, normalised as far as the checks allow.
void LoadSiteTexts(const Observation& observation, EntryCarryOver& carryOver) {
    double value = 0;
    carryOver.latitudeText = SiteValueText(observation.latitude);
    std::ignore = CheckAngleText(carryOver.latitudeText, value, 1); // refused on accepting
    carryOver.longitudeText = SiteValueText(observation.longitude);
    std::ignore = CheckAngleText(carryOver.longitudeText, value, 4);
    carryOver.altitudeText = SiteValueText(observation.altitude);
    std::ignore = CheckHeightText(carryOver.altitudeText, value, 1);
}

// Fields 1 to fieldCount from the current texts, and the OK and Cancel buttons.
void AddControls(const EntryCarryOver& carryOver, const FormTexts& texts, bool azEl,
                 int fieldCount) {
    AddEditField(1, carryOver.latitudeText, 3, 13, 0, 0, 9, 8);
    AddEditField(2, carryOver.longitudeText, 3, 38, 0, 0, 10, 9);
    AddEditField(3, carryOver.altitudeText, 3, 64, 0, 0, 8, 7);
    AddEditField(4, carryOver.dateText, 8, 21, 0, 0, 11, 10);
    AddEditField(5, carryOver.timeText, 8, 58, 0, 0, 14, 13);
    AddEditField(6, texts.direction1, 13, 20, 0, 0, azEl ? 10 : 14, azEl ? 9 : 13);
    AddEditField(7, texts.direction2, 13, 63, 0, 0, 9, 8);
    if (fieldCount == 8)
        AddEditField(8, texts.height, 17, 64, 0, 0, 8, 7);
    AddButton(BUTTON_OK, 2, "OK", 21, 25, 0, 0, 1);
    AddButton(BUTTON_CANCEL, 1, "Cancel", 21, 42, 0, 0, 1);
}

Focus TabForward(const Focus& focus, int fieldCount) {
    if (focus.button == BUTTON_OK)
        return {BUTTON_CANCEL, 0};
    if (focus.button == BUTTON_CANCEL)
        return {0, 1};
    if (focus.field >= fieldCount)
        return {BUTTON_OK, 0};
    return {0, focus.field + 1};
}

Focus TabBackward(const Focus& focus, int fieldCount) {
    if (focus.button == BUTTON_OK)
        return {0, fieldCount};
    if (focus.button == BUTTON_CANCEL)
        return {BUTTON_OK, 0};
    if (focus.field <= 1)
        return {BUTTON_CANCEL, 0};
    return {0, focus.field - 1};
}

// Runs the dialog from the first focus until the user asks to accept (true) or to cancel.
bool AcceptRequested(int firstFocus, int fieldCount) {
    Focus focus{0, firstFocus};
    for (;;) {
        RunDialog(focus.button, focus.field);
        switch (DialogEvent(0)) {
        case EVENT_BUTTON_CLICKED:
            if (DialogEvent(1) == BUTTON_OK)
                return true;
            if (DialogEvent(1) == BUTTON_CANCEL)
                return false;
            break;
        case EVENT_FIELD_CLICKED:
            focus = {0, DialogEvent(2)};
            break;
        case EVENT_ENTER:
            return focus.button != BUTTON_CANCEL;
        case EVENT_TAB:
            focus = TabForward(focus, fieldCount);
            break;
        case EVENT_SHIFT_TAB:
            focus = TabBackward(focus, fieldCount);
            break;
        case EVENT_ESCAPE:
            return false;
        default:
            break;
        }
    }
}

// True when the check passed; otherwise its message is shown in the box given.
bool Passes(const std::string& message, const AlertBox& box) {
    if (message == "OK")
        return true;
    std::ignore = ShowAlert(4, message, box.top, box.left, box.bottom, box.right, "OK", "", "");
    return false;
}

// Checks 1 to 5: the site, the date and the time. Returns 0 when all passed, else the number of
// the refused field. Every text that passes is stored at once.
int CheckSiteAndInstant(EntryCarryOver& carry, ObservationText& stored, FormValues& values,
                        MonthLengths& monthLengths) {
    if (!Passes(CheckAngleText(carry.latitudeText, values.latitude, 1), {9, 5, 11, 35}))
        return 1;
    stored.latitudeText = carry.latitudeText;
    if (!Passes(CheckAngleText(carry.longitudeText, values.longitude, 4), {9, 25, 11, 55}))
        return 2;
    stored.longitudeText = carry.longitudeText;
    if (!Passes(CheckHeightText(carry.altitudeText, values.altitude, 1), {9, 45, 11, 75}))
        return 3;
    stored.altitudeText = carry.altitudeText;
    std::string date;
    if (!Passes(CheckDateText(carry.dateText, values.year, values.month, values.day, date,
                              monthLengths),
                {14, 5, 16, 35}))
        return 4;
    carry.dateText = stored.dateText = date;
    std::string time;
    if (!Passes(CheckTimeText(carry.timeText, values.hours, values.minutes, values.seconds, time),
                {14, 45, 16, 75}))
        return 5;
    carry.timeText = stored.timeText = time;
    return 0;
}

// Checks 6 to 8: the direction and, with 8 fields, the height. As CheckSiteAndInstant.
int CheckDirectionAndHeight(bool azEl, int fieldCount, FormTexts& texts, ObservationText& stored,
                            FormValues& values) {
    if (azEl) {
        if (!Passes(CheckAngleText(texts.direction1, values.direction1, 5), {19, 5, 21, 35}))
            return 6;
        stored.azimuthText = texts.direction1;
        stored.rightAscensionText = RIGHT_ASCENSION_BLANKS;
    } else {
        std::string rightAscension;
        if (!Passes(CheckTimeText(texts.direction1, values.rightAscensionHours,
                                  values.rightAscensionMinutes, values.rightAscensionSeconds,
                                  rightAscension),
                    {19, 5, 21, 35}))
            return 6;
        texts.direction1 = stored.rightAscensionText = rightAscension;
        stored.azimuthText = AZIMUTH_BLANKS;
    }
    if (!Passes(CheckAngleText(texts.direction2, values.direction2, azEl ? 3 : 2),
                {19, 45, 21, 75}))
        return 7;
    stored.elevationOrDeclinationText = texts.direction2;
    if (fieldCount == 8) {
        if (!Passes(CheckHeightText(texts.height, values.height, 2), {16, 30, 18, 60}))
            return 8;
        stored.heightText = texts.height;
    }
    return 0;
}

// The record of an accepted form, the instant as a Julian date.
void StoreObservation(const FormValues& values, bool azEl, int fieldCount,
                      Observation& observation) {
    observation.latitude = values.latitude;
    observation.longitude = values.longitude;
    observation.altitude = values.altitude;
    const JulianInstant instant =
        JulianDate(values.year, values.month,
                   values.day + HmsToDayFraction(values.hours, values.minutes, values.seconds));
    observation.julianDayNumber = instant.julianDayNumber;
    observation.dayFraction = instant.dayFraction;
    observation.azElForm = azEl ? -1 : 0;
    observation.azimuthOrRightAscension =
        azEl ? values.direction1
             : HmsToDegrees(values.rightAscensionHours, values.rightAscensionMinutes,
                            values.rightAscensionSeconds);
    observation.elevationOrDeclination = values.direction2;
    observation.heightEstimate = fieldCount == 8 ? values.height : 0;
}

// Texts of a new entry; returns the first focus. Observations 2 and 3 keep the carried site,
// date and time; observation 1 starts with the site typed (mode 0) or from its record.
int NewEntryTexts(int16_t n, int16_t entryMode, const Observation& observation,
                  EntryCarryOver& carry) {
    if (n != 1)
        return 5;
    carry.dateText.clear();
    carry.timeText.clear();
    if (entryMode != 0) {
        LoadSiteTexts(observation, carry);
        return 4;
    }
    carry.latitudeText.clear();
    carry.longitudeText.clear();
    carry.altitudeText.clear();
    return 1;
}

// Texts of a re-edit from those stored; returns true for the azimuth form, which a blank
// azimuth text rules out.
bool ReEditTexts(const ObservationText& stored, EntryCarryOver& carry, FormTexts& texts) {
    carry.latitudeText = stored.latitudeText;
    carry.longitudeText = stored.longitudeText;
    carry.altitudeText = stored.altitudeText;
    carry.dateText = stored.dateText;
    carry.timeText = stored.timeText;
    const bool azEl = stored.azimuthText != AZIMUTH_BLANKS;
    texts = {azEl ? stored.azimuthText : stored.rightAscensionText,
             stored.elevationOrDeclinationText, stored.heightText};
    return azEl;
}

// The texts of fields 1 to fieldCount as the user left them.
void ReadFields(int fieldCount, EntryCarryOver& carry, FormTexts& texts) {
    carry.latitudeText = EditFieldText(1);
    carry.longitudeText = EditFieldText(2);
    carry.altitudeText = EditFieldText(3);
    carry.dateText = EditFieldText(4);
    carry.timeText = EditFieldText(5);
    texts.direction1 = EditFieldText(6);
    texts.direction2 = EditFieldText(7);
    if (fieldCount == 8)
        texts.height = EditFieldText(8);
}

bool CancelConfirmed() {
    return ShowAlert(4, "Cancel the Data Entry Process??", 10, 20, 12, 60, "YES", "NO", "") == 1;
}

} // namespace

int16_t ChooseObservationForm(EntryCarryOver& carryOver) {
    const std::string text = "Choose the form of the data entry for THIS observation.|"
                             "<RA/D>  for Right Ascension and Declination.|"
                             "<Az/El>  for Azimuth and Elevation|";
    const bool azElFirst = carryOver.lastFormAzEl == -1;
    const int answer = ShowAlert(4, text, 12, 10, 16, 70, azElFirst ? "Az/El" : "RA/D",
                                 azElFirst ? "RA/D" : "Az/El", "");
    const bool azEl = (answer == 1) == azElFirst;
    carryOver.lastFormAzEl = azEl ? -1 : 0;
    return carryOver.lastFormAzEl;
}

int16_t EnterObservation(int16_t n, int16_t entryMode, Observation& observation, EntryState& entry,
                         MonthLengths& monthLengths) {
    ObservationText& stored = entry.texts[static_cast<std::size_t>(n - 1)];
    EntryCarryOver& carry = entry.carryOver;
    SetColours(7, 0, 0);
    ClearScreen();
    const int fieldCount = n == 3 ? 7 : 8;
    const bool reEdit = entryMode >= 2;
    FormTexts texts;
    bool azEl = false;
    int firstFocus = reEdit ? entryMode + 3 : NewEntryTexts(n, entryMode, observation, carry);
    if (reEdit)
        azEl = ReEditTexts(stored, carry, texts);
    DrawFixedLayout(n);
    if (!reEdit)
        azEl = ChooseObservationForm(carry) == -1;
    DrawDirectionPart(azEl);
    if (fieldCount == 8)
        DrawHeightPart();
    firstFocus = std::min(firstFocus, fieldCount);
    for (;;) {
        AddControls(carry, texts, azEl, fieldCount);
        if (!AcceptRequested(firstFocus, fieldCount)) {
            if (CancelConfirmed()) {
                CloseWindow(FORM_WINDOW);
                return ENTRY_CANCELLED;
            }
            continue; // the pass again, with the texts and focus it began with
        }
        ReadFields(fieldCount, carry, texts);
        FormValues values;
        int refused = CheckSiteAndInstant(carry, stored, values, monthLengths);
        if (refused == 0)
            refused = CheckDirectionAndHeight(azEl, fieldCount, texts, stored, values);
        if (refused == 0) {
            StoreObservation(values, azEl, fieldCount, observation);
            CloseWindow(FORM_WINDOW);
            return ENTRY_ACCEPTED;
        }
        firstFocus = refused;
    }
}
