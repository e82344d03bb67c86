#include "entry/observation_form.h"

#include "entry/checks.h"
#include "orbit/decimal.h"
#include "orbit/time.h"
#include "ui/form.h"
#include "ui/toolkit.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <tuple>

namespace {

constexpr int FORM_WINDOW = 1;
constexpr Rectangle FORM_AREA{3, 3, 23, 78}; // screen rows and columns of the interior

// The edit fields, in the order of the focus cycle; observation 3 has no height field.
constexpr int FIELD_LATITUDE = 1;
constexpr int FIELD_LONGITUDE = 2;
constexpr int FIELD_ALTITUDE = 3;
constexpr int FIELD_DATE = 4;
constexpr int FIELD_TIME = 5;
constexpr int FIELD_DIRECTION1 = 6; // azimuth or right ascension
constexpr int FIELD_DIRECTION2 = 7; // elevation or declination
constexpr int FIELD_HEIGHT = 8;
constexpr int FIELDS_WITH_HEIGHT = 8;
constexpr int FIELDS_WITHOUT_HEIGHT = 7;
// A re-edit in mode m (2 or more) starts on field m + 3: mode 2 on the time, 5 on the height.
constexpr int REEDIT_FIELD_OFFSET = FIELD_TIME - ENTRY_REEDIT_TIME;

constexpr EditPlace LATITUDE_PLACE{3, 13, 9, 8};
constexpr EditPlace LONGITUDE_PLACE{3, 38, 10, 9};
constexpr EditPlace ALTITUDE_PLACE{3, 64, 8, 7};
constexpr EditPlace DATE_PLACE{8, 21, 11, 10};
constexpr EditPlace TIME_PLACE{8, 58, 14, 13};
constexpr EditPlace AZIMUTH_PLACE{13, 20, 10, 9};
constexpr EditPlace RIGHT_ASCENSION_PLACE{13, 20, 14, 13};
constexpr EditPlace DIRECTION2_PLACE{13, 63, 9, 8};
constexpr EditPlace HEIGHT_PLACE{17, 64, 8, 7};
// The boxes drawn round the fields; the first direction box is as wide as its hint.
constexpr Rectangle LATITUDE_BOX{2, 12, 4, 22};
constexpr Rectangle LONGITUDE_BOX{2, 37, 4, 48};
constexpr Rectangle ALTITUDE_BOX{2, 63, 4, 72};
constexpr Rectangle DATE_BOX{7, 20, 9, 32};
constexpr Rectangle TIME_BOX{7, 57, 9, 72};
constexpr Rectangle DIRECTION2_BOX{12, 62, 14, 72};
constexpr Rectangle HEIGHT_BOX{16, 63, 18, 72};
// Rules below the site, below the instant and above the buttons.
constexpr int SITE_RULE_ROW = 5;
constexpr int INSTANT_RULE_ROW = 10;
constexpr int BUTTON_RULE_ROW = 20;

constexpr int BUTTON_OK = 1;
constexpr int BUTTON_CANCEL = 2;
constexpr int BUTTON_COUNT = 2;
constexpr int BUTTON_ROW = 21;
constexpr int OK_COLUMN = 25;
constexpr int CANCEL_COLUMN = 42;

// The alerts of a refused field, screen rows and columns.
constexpr Rectangle LATITUDE_ALERT{9, 5, 11, 35};
constexpr Rectangle LONGITUDE_ALERT{9, 25, 11, 55};
constexpr Rectangle ALTITUDE_ALERT{9, 45, 11, 75};
constexpr Rectangle DATE_ALERT{14, 5, 16, 35};
constexpr Rectangle TIME_ALERT{14, 45, 16, 75};
constexpr Rectangle DIRECTION1_ALERT{19, 5, 21, 35};
constexpr Rectangle DIRECTION2_ALERT{19, 45, 21, 75};
constexpr Rectangle HEIGHT_ALERT{16, 30, 18, 60};
constexpr Rectangle FORM_QUESTION_BOX{12, 10, 16, 70};
constexpr Rectangle CANCEL_QUESTION_BOX{10, 20, 12, 60};
constexpr int ANSWER_YES = 1;
constexpr int ANSWER_FIRST_LABEL = 1;

const std::string AZIMUTH_BLANKS(9, ' ');
const std::string RIGHT_ASCENSION_BLANKS(13, ' ');

// The texts of one call that are not carried over: direction 1 (azimuth or right ascension),
// direction 2 (elevation or declination) and the height.
struct FormTexts {
    std::string direction1;
    std::string direction2;
    std::string height;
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

void PrintAt(int row, int col, const std::string& text) {
    PlaceCursor(row, col);
    PrintInWindow(PRINT_WRAPPED, text);
}

// Window 1 with its rules, the site and instant hints, labels and boxes.
void DrawFixedLayout(int16_t n) {
    OpenDialogWindow(FORM_WINDOW, FORM_AREA, FRAME_DOUBLE, "Observation " + std::to_string(n));
    DrawRule(SITE_RULE_ROW);
    DrawRule(INSTANT_RULE_ROW);
    DrawRule(BUTTON_RULE_ROW);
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
    DrawBox(LATITUDE_BOX);
    DrawBox(LONGITUDE_BOX);
    DrawBox(ALTITUDE_BOX);
    DrawBox(DATE_BOX);
    DrawBox(TIME_BOX);
}

// The hints, labels and boxes of the two direction fields; the first box is as wide as its hint.
void DrawDirectionPart(bool azEl) {
    const std::string hint = azEl ? " DDD.DDDD" : "HH:MM:SS.SSSS";
    PrintAt(11, 20, hint);
    PrintAt(13, 2, azEl ? "        Azimuth:" : "Right Ascension:");
    DrawBox({12, 19, 14, static_cast<int>(hint.size()) + 21});
    PrintAt(11, 63, " DD.DDDD");
    PrintAt(13, 49, azEl ? "  Elevation:" : "Declination:");
    DrawBox(DIRECTION2_BOX);
}

void DrawHeightPart() {
    PrintAt(17, 4, "Estimated Satellite Height above the Earth in Kilometers:");
    DrawBox(HEIGHT_BOX);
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
    std::ignore = CheckAngleText(carryOver.latitudeText, value, CODE_LATITUDE); // refused later
    carryOver.longitudeText = SiteValueText(observation.longitude);
    std::ignore = CheckAngleText(carryOver.longitudeText, value, CODE_LONGITUDE);
    carryOver.altitudeText = SiteValueText(observation.altitude);
    std::ignore = CheckHeightText(carryOver.altitudeText, value, CODE_ALTITUDE);
}

// Fields 1 to fieldCount from the current texts, and the OK and Cancel buttons.
void AddControls(const EntryCarryOver& carryOver, const FormTexts& texts, bool azEl,
                 int fieldCount) {
    AddEditField(FIELD_LATITUDE, carryOver.latitudeText, LATITUDE_PLACE);
    AddEditField(FIELD_LONGITUDE, carryOver.longitudeText, LONGITUDE_PLACE);
    AddEditField(FIELD_ALTITUDE, carryOver.altitudeText, ALTITUDE_PLACE);
    AddEditField(FIELD_DATE, carryOver.dateText, DATE_PLACE);
    AddEditField(FIELD_TIME, carryOver.timeText, TIME_PLACE);
    AddEditField(FIELD_DIRECTION1, texts.direction1, azEl ? AZIMUTH_PLACE : RIGHT_ASCENSION_PLACE);
    AddEditField(FIELD_DIRECTION2, texts.direction2, DIRECTION2_PLACE);
    if (fieldCount == FIELDS_WITH_HEIGHT)
        AddEditField(FIELD_HEIGHT, texts.height, HEIGHT_PLACE);
    AddButton(BUTTON_OK, BUTTON_DEFAULT, "OK", BUTTON_ROW, OK_COLUMN);
    AddButton(BUTTON_CANCEL, BUTTON_NORMAL, "Cancel", BUTTON_ROW, CANCEL_COLUMN);
}

// Runs the dialog from the first focus until the user asks to accept (true) or to cancel.
bool AcceptRequested(int firstFocus, int fieldCount) {
    return RunForm({fieldCount, BUTTON_COUNT, BUTTON_CANCEL, false}, firstFocus) ==
           FormAnswer::Accept;
}

// True when the check passed; otherwise its message is shown in the box given.
bool Passes(const std::string& message, const Rectangle& box) {
    if (message == "OK")
        return true;
    std::ignore = ShowAlert(PRINT_CENTRED, message, box, "OK", "", "");
    return false;
}

// Checks 1 to 5: the site, the date and the time. Returns 0 when all passed, else the number of
// the refused field. Every text that passes is stored at once.
int CheckSiteAndInstant(EntryCarryOver& carry, ObservationText& stored, FormValues& values,
                        MonthLengths& monthLengths) {
    if (!Passes(CheckAngleText(carry.latitudeText, values.latitude, CODE_LATITUDE), LATITUDE_ALERT))
        return FIELD_LATITUDE;
    stored.latitudeText = carry.latitudeText;
    if (!Passes(CheckAngleText(carry.longitudeText, values.longitude, CODE_LONGITUDE),
                LONGITUDE_ALERT))
        return FIELD_LONGITUDE;
    stored.longitudeText = carry.longitudeText;
    if (!Passes(CheckHeightText(carry.altitudeText, values.altitude, CODE_ALTITUDE),
                ALTITUDE_ALERT))
        return FIELD_ALTITUDE;
    stored.altitudeText = carry.altitudeText;
    std::string date;
    if (!Passes(CheckDateText(carry.dateText, values.year, values.month, values.day, date,
                              monthLengths),
                DATE_ALERT))
        return FIELD_DATE;
    carry.dateText = stored.dateText = date;
    std::string time;
    if (!Passes(CheckTimeText(carry.timeText, values.hours, values.minutes, values.seconds, time),
                TIME_ALERT))
        return FIELD_TIME;
    carry.timeText = stored.timeText = time;
    return 0;
}

// Checks 6 to 8: the direction and, with 8 fields, the height. As CheckSiteAndInstant.
int CheckDirectionAndHeight(bool azEl, int fieldCount, FormTexts& texts, ObservationText& stored,
                            FormValues& values) {
    if (azEl) {
        if (!Passes(CheckAngleText(texts.direction1, values.direction1, CODE_AZIMUTH),
                    DIRECTION1_ALERT))
            return FIELD_DIRECTION1;
        stored.azimuthText = texts.direction1;
        stored.rightAscensionText = RIGHT_ASCENSION_BLANKS;
    } else {
        std::string rightAscension;
        if (!Passes(CheckTimeText(texts.direction1, values.rightAscensionHours,
                                  values.rightAscensionMinutes, values.rightAscensionSeconds,
                                  rightAscension),
                    DIRECTION1_ALERT))
            return FIELD_DIRECTION1;
        texts.direction1 = stored.rightAscensionText = rightAscension;
        stored.azimuthText = AZIMUTH_BLANKS;
    }
    if (!Passes(CheckAngleText(texts.direction2, values.direction2,
                               azEl ? CODE_ELEVATION : CODE_DECLINATION),
                DIRECTION2_ALERT))
        return FIELD_DIRECTION2;
    stored.elevationOrDeclinationText = texts.direction2;
    if (fieldCount == FIELDS_WITH_HEIGHT) {
        if (!Passes(CheckHeightText(texts.height, values.height, CODE_HEIGHT), HEIGHT_ALERT))
            return FIELD_HEIGHT;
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
    observation.azElForm = azEl ? AZ_EL_FORM : RA_DEC_FORM;
    observation.azimuthOrRightAscension =
        azEl ? values.direction1
             : HmsToDegrees(values.rightAscensionHours, values.rightAscensionMinutes,
                            values.rightAscensionSeconds);
    observation.elevationOrDeclination = values.direction2;
    observation.heightEstimate = fieldCount == FIELDS_WITH_HEIGHT ? values.height : 0;
}

// Texts of a new entry; returns the first focus. Observations 2 and 3 keep the carried site,
// date and time; observation 1 starts with the site typed (mode 0) or from its record.
int NewEntryTexts(int16_t n, int16_t entryMode, const Observation& observation,
                  EntryCarryOver& carry) {
    if (n != 1)
        return FIELD_TIME;
    carry.dateText.clear();
    carry.timeText.clear();
    if (entryMode != ENTRY_NEW_SITE_TYPED) {
        LoadSiteTexts(observation, carry);
        return FIELD_DATE;
    }
    carry.latitudeText.clear();
    carry.longitudeText.clear();
    carry.altitudeText.clear();
    return FIELD_LATITUDE;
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
    carry.latitudeText = EditFieldText(FIELD_LATITUDE);
    carry.longitudeText = EditFieldText(FIELD_LONGITUDE);
    carry.altitudeText = EditFieldText(FIELD_ALTITUDE);
    carry.dateText = EditFieldText(FIELD_DATE);
    carry.timeText = EditFieldText(FIELD_TIME);
    texts.direction1 = EditFieldText(FIELD_DIRECTION1);
    texts.direction2 = EditFieldText(FIELD_DIRECTION2);
    if (fieldCount == FIELDS_WITH_HEIGHT)
        texts.height = EditFieldText(FIELD_HEIGHT);
}

bool CancelConfirmed() {
    return ShowAlert(PRINT_CENTRED, "Cancel the Data Entry Process??", CANCEL_QUESTION_BOX, "YES",
                     "NO", "") == ANSWER_YES;
}

} // namespace

int16_t ChooseObservationForm(EntryCarryOver& carryOver) {
    const std::string text = "Choose the form of the data entry for THIS observation.|"
                             "<RA/D>  for Right Ascension and Declination.|"
                             "<Az/El>  for Azimuth and Elevation|";
    const bool azElFirst = carryOver.lastFormAzEl == AZ_EL_FORM;
    const int answer = ShowAlert(PRINT_CENTRED, text, FORM_QUESTION_BOX,
                                 azElFirst ? "Az/El" : "RA/D", azElFirst ? "RA/D" : "Az/El", "");
    const bool azEl = (answer == ANSWER_FIRST_LABEL) == azElFirst;
    carryOver.lastFormAzEl = azEl ? AZ_EL_FORM : RA_DEC_FORM;
    return carryOver.lastFormAzEl;
}

int16_t EnterObservation(int16_t n, int16_t entryMode, Observation& observation, EntryState& entry,
                         MonthLengths& monthLengths) {
    ObservationText& stored = entry.texts[static_cast<std::size_t>(n - 1)];
    EntryCarryOver& carry = entry.carryOver;
    SetColours(WHITE, BLACK, BLACK);
    ClearScreen();
    const int fieldCount = n == 3 ? FIELDS_WITHOUT_HEIGHT : FIELDS_WITH_HEIGHT;
    const bool reEdit = entryMode >= ENTRY_REEDIT_TIME;
    FormTexts texts;
    bool azEl = false;
    int firstFocus =
        reEdit ? entryMode + REEDIT_FIELD_OFFSET : NewEntryTexts(n, entryMode, observation, carry);
    if (reEdit)
        azEl = ReEditTexts(stored, carry, texts);
    DrawFixedLayout(n);
    if (!reEdit)
        azEl = ChooseObservationForm(carry) == AZ_EL_FORM;
    DrawDirectionPart(azEl);
    if (fieldCount == FIELDS_WITH_HEIGHT)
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
