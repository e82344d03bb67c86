/*
 * Runs the observation entry form on a headless screen with scripted keys, then checks what was
 * visible, the record and the stored texts. The screen numbers its waits for a key from 1, so the
 * effect of k keys is seen at wait k + 1, and the wait numbers in the tests are counted from their
 * scripts that way. Positions are given in window coordinates and shifted to the screen by a
 * helper. A script has to finish the form, by accepting it or by cancelling and answering YES. The
 * texts, the last form chosen and the month lengths are state that the caller keeps between calls.
 */
#include "entry/observation_form.h"
#include "ui/headless.h"

#include <array>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// The form's window has its interior from screen row 3, column 3.
constexpr int WINDOW_TOP = 3;
constexpr int WINDOW_LEFT = 3;

struct FieldPlace {
    int row, col, width; // window row, column, width
};

// Fields 1 to 8 as the form lays them out (field 6 in the right ascension width).
const FieldPlace FIELDS[] = {{3, 13, 9},  {3, 38, 10},  {3, 64, 8},  {8, 21, 11},
                             {8, 58, 14}, {13, 20, 14}, {13, 63, 9}, {17, 64, 8}};

// The text at window row `row`, column `col`, `width` cells wide, as seen at wait `wait`.
std::string SeenInForm(const HeadlessScreen& screen, int wait, int row, int col, int width) {
    // Window and screen both count from 1, hence the - 1: window row 1 is screen row 3.
    const int screenRow = row + WINDOW_TOP - 1;
    const int screenCol = col + WINDOW_LEFT - 1;
    return screen.SeenText(wait, screenRow, screenCol, screenRow, screenCol + width - 1);
}

std::string TrimRight(std::string text) {
    // For an all-blank text the search returns npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// What edit field `field` shows at wait `wait`, trailing blanks dropped; field 6 is 10 wide in
// the azimuth form.
std::string FieldShown(const HeadlessScreen& screen, int wait, int field, bool azEl = false) {
    const FieldPlace& p = FIELDS[field - 1];
    // Reading 14 cells in the azimuth form would run over the right border of the narrower box,
    // which stands at column 30, and into what lies beyond it.
    const int width = field == 6 && azEl ? 10 : p.width;
    return TrimRight(SeenInForm(screen, wait, p.row, p.col, width));
}

// Types the texts into consecutive fields from the focused one, Tab between them.
std::vector<Key> TypeFields(const std::vector<std::string>& texts) {
    std::vector<Key> keys;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The Tab goes before each text but the first. None follows the last one, so the focus
        // stays in that field and a following Enter submits the form from there.
        if (i > 0)
            keys.push_back(Key::Tab);
        Append(keys, Type(texts[i]));
    }
    return keys;
}

const std::vector<Key> CHOOSE_FIRST = {Key::Enter};            // the default form
const std::vector<Key> CHOOSE_SECOND = {Key::Tab, Key::Enter}; // the other one
const std::vector<Key> CANCEL_YES = {Key::Escape, Key::Enter}; // cancel, then YES
// One acceptable text for each field, in field order: latitude, longitude, altitude, date, time,
// right ascension, declination and height. Tests replace single entries by index to provoke one
// refusal at a time.
const std::vector<std::string> GOOD_RADEC = {"45.5",       "-120",  "100", "1/2/2000",
                                             "12:30:5.25", "6:0:0", "30",  "500"};

// A record whose every field differs from what the tests type.
Observation Sentinel() {
    return {-1, -2, -3, -4, 0.25, 7, -5, -6, -7};
}

// Exact comparison is right even for the doubles, since the record is expected to be untouched and
// not recomputed.
void ExpectSameRecord(const Observation& a, const Observation& b) {
    EXPECT_EQ(a.latitude, b.latitude);
    EXPECT_EQ(a.longitude, b.longitude);
    EXPECT_EQ(a.altitude, b.altitude);
    EXPECT_EQ(a.julianDayNumber, b.julianDayNumber);
    EXPECT_EQ(a.dayFraction, b.dayFraction);
    EXPECT_EQ(a.azElForm, b.azElForm);
    EXPECT_EQ(a.azimuthOrRightAscension, b.azimuthOrRightAscension);
    EXPECT_EQ(a.elevationOrDeclination, b.elevationOrDeclination);
    EXPECT_EQ(a.heightEstimate, b.heightEstimate);
}

// Stored texts of an azimuth observation, as an earlier entry left them.
ObservationText AzimuthTexts() {
    // Of the two direction texts one is filled and the other is all blanks. The re-edit tests rely
    // on this: with these texts the form opens for azimuth, and with the blanks on the other side
    // it opens for right ascension.
    return {"+45.5000",  "-120.0000",          " 100.00",  "01/02/2000", "12:30:05.2500",
            "+123.4568", std::string(13, ' '), "+30.0000", "  500"};
}

TEST(EnterObservation, LaysOutTheFormOfTheRightAscensionForm) {
    HeadlessScreen screen(Keys({CHOOSE_FIRST, CANCEL_YES}));
    Observation observation;
    EntryState entry;
    MonthLengths lengths;
    EXPECT_EQ(EnterObservation(1, 0, observation, entry, lengths), ENTRY_CANCELLED);
    const int form = 2; // the wait after the form choice
    // The title is looked for in screen row 2, the line just above the window's interior.
    EXPECT_NE(screen.SeenText(form, 2, 1, 2, 80).find("Observation 1"), std::string::npos);
    struct Text {
        int row, col;
        std::string text;
    };
    const Text texts[] = {{1, 13, " DD.DDDD"},
                          {1, 38, " DDD.DDDD"},
                          {1, 64, "MMMM.MM"},
                          {3, 2, "Latitude:"},
                          {3, 26, "Longitude:"},
                          {3, 53, "Altitude:"},
                          {6, 21, "MM/DD/YYYY"},
                          {6, 58, "HH:MM:SS.SSSS"},
                          {8, 2, "Observation Date:"},
                          {8, 39, "Observation Time:"},
                          {11, 20, "HH:MM:SS.SSSS"},
                          {13, 2, "Right Ascension:"},
                          {11, 63, " DD.DDDD"},
                          {13, 49, "Declination:"},
                          {17, 4, "Estimated Satellite Height above the Earth in Kilometers:"},
                          {21, 25, "< OK >"},
                          {21, 42, "< Cancel >"}};
    for (const Text& t : texts)
        EXPECT_EQ(SeenInForm(screen, form, t.row, t.col, static_cast<int>(t.text.size())), t.text)
            << "row " << t.row << " col " << t.col;
    struct Box {
        int top, left, bottom, right;
    };
    // A box stands one cell outside its field on each side: field 1 covers columns 13 to 21 of row
    // 3, so its corners are at rows 2 and 4, columns 12 and 22.
    const Box boxes[] = {{2, 12, 4, 22}, {2, 37, 4, 48},   {2, 63, 4, 72},   {7, 20, 9, 32},
                         {7, 57, 9, 72}, {12, 19, 14, 34}, {12, 62, 14, 72}, {16, 63, 18, 72}};
    for (const Box& b : boxes) {
        EXPECT_EQ(SeenInForm(screen, form, b.top, b.left, 1), "┌") << b.top << "," << b.left;
        EXPECT_EQ(SeenInForm(screen, form, b.top, b.right, 1), "┐") << b.top << "," << b.right;
        EXPECT_EQ(SeenInForm(screen, form, b.bottom, b.left, 1), "└") << b.bottom << "," << b.left;
        EXPECT_EQ(SeenInForm(screen, form, b.bottom, b.right, 1), "┘")
            << b.bottom << "," << b.right;
    }
    // The line character takes several bytes in UTF-8, so the rule is built by appending strings
    // and not with a count of one char.
    std::string rule;
    for (int i = 0; i < 76; ++i)
        rule += "─";
    for (const int row : {5, 10, 20})
        EXPECT_EQ(SeenInForm(screen, form, row, 1, 76), rule) << "row " << row;
    EXPECT_EQ(screen.All().find("Observation 1"), std::string::npos); // the window closed
}

TEST(EnterObservation, LaysOutTheDirectionPartOfTheAzimuthForm) {
    HeadlessScreen screen(Keys({CHOOSE_SECOND, CANCEL_YES}));
    Observation observation;
    EntryState entry;
    MonthLengths lengths;
    EXPECT_EQ(EnterObservation(2, 0, observation, entry, lengths), ENTRY_CANCELLED);
    const int form = 3; // after the two keys of the form choice
    EXPECT_NE(screen.SeenText(form, 2, 1, 2, 80).find("Observation 2"), std::string::npos);
    EXPECT_EQ(SeenInForm(screen, form, 11, 20, 9), " DDD.DDDD");
    EXPECT_EQ(SeenInForm(screen, form, 13, 2, 16), "        Azimuth:");
    EXPECT_EQ(SeenInForm(screen, form, 11, 63, 8), " DD.DDDD");
    EXPECT_EQ(SeenInForm(screen, form, 13, 49, 12), "  Elevation:");
    EXPECT_EQ(SeenInForm(screen, form, 12, 19, 12), "┌──────────┐"); // 10 wide inside
    EXPECT_EQ(SeenInForm(screen, form, 14, 19, 12), "└──────────┘");
    // The choice of form is remembered although the entry itself was cancelled.
    EXPECT_EQ(entry.carryOver.lastFormAzEl, -1);
}

TEST(ChooseObservationForm, OffersTheLastFormFirst) {
    struct Case {
        int16_t last;
        std::vector<Key> keys;
        int16_t chosen;
    };
    // 0 stands for right ascension and declination, -1 for azimuth and elevation. Enter takes the
    // form used last, while Tab and Enter take the other one. Escape also yields the other form,
    // so it does not leave the question undecided.
    const Case cases[] = {
        {0, {Key::Enter}, 0},   {0, {Key::Tab, Key::Enter}, -1}, {0, {Key::Escape}, -1},
        {-1, {Key::Enter}, -1}, {-1, {Key::Tab, Key::Enter}, 0}, {-1, {Key::Escape}, 0}};
    for (const Case& c : cases) {
        HeadlessScreen screen(c.keys);
        EntryCarryOver carryOver;
        carryOver.lastFormAzEl = c.last;
        EXPECT_EQ(ChooseObservationForm(carryOver), c.chosen) << c.last;
        EXPECT_EQ(carryOver.lastFormAzEl, c.chosen);
        // Read at wait 1, before any key is taken, so the buttons are seen in their opening order.
        const std::string box = screen.SeenText(1, 12, 10, 16, 70);
        EXPECT_NE(box.find("Choose the form of the data entry for THIS observation."),
                  std::string::npos);
        EXPECT_NE(box.find("<RA/D>  for Right Ascension and Declination."), std::string::npos);
        EXPECT_NE(box.find("<Az/El>  for Azimuth and Elevation"), std::string::npos);
        const std::size_t radec = box.find("< RA/D >");
        const std::size_t azel = box.find("< Az/El >");
        ASSERT_NE(radec, std::string::npos);
        ASSERT_NE(azel, std::string::npos);
        // Compares two truth values: the RA/D button must stand to the left when the last form was
        // 0 and to the right when it was -1.
        EXPECT_EQ(radec < azel, c.last == 0) << "the last form is offered first";
    }
}

TEST(EnterObservation, StoresTheRecordAndTheTextsOfAnAcceptedForm) {
    HeadlessScreen screen(Keys({CHOOSE_FIRST, TypeFields(GOOD_RADEC), {Key::Enter}}));
    Observation observation = Sentinel();
    EntryState entry;
    MonthLengths lengths;
    ASSERT_EQ(EnterObservation(1, 0, observation, entry, lengths), ENTRY_ACCEPTED);
    EXPECT_EQ(observation.latitude, 45.5);
    EXPECT_EQ(observation.longitude, -120);
    EXPECT_EQ(observation.altitude, 100);
    // 2000 January 2 at 12:30:05.25 UT: JD 2451546.0 plus 1805.25 s after noon.
    EXPECT_EQ(observation.julianDayNumber, 2451546);
    EXPECT_NEAR(observation.dayFraction, 1805.25 / 86400, 1e-12); // days: a few ulps
    EXPECT_EQ(observation.azElForm, 0);
    // An hour of right ascension is 15 degrees, so 6 hours are stored as 90.
    EXPECT_DOUBLE_EQ(observation.azimuthOrRightAscension, 90); // 6 h
    EXPECT_EQ(observation.elevationOrDeclination, 30);
    EXPECT_EQ(observation.heightEstimate, 500);
    // The texts of observation n are kept at index n - 1.
    const ObservationText& t = entry.texts[0];
    EXPECT_EQ(t.latitudeText, "+45.5000");
    EXPECT_EQ(t.longitudeText, "-120.0000");
    EXPECT_EQ(t.altitudeText, " 100.00");
    EXPECT_EQ(t.dateText, "01/02/2000");
    EXPECT_EQ(t.timeText, "12:30:05.2500");
    // The direction text that was not used is stored as blanks of full width, not as an empty
    // string.
    EXPECT_EQ(t.azimuthText, std::string(9, ' '));
    EXPECT_EQ(t.rightAscensionText, "06:00:00.0000");
    EXPECT_EQ(t.elevationOrDeclinationText, "+30.0000");
    EXPECT_EQ(t.heightText, "  500");
    EXPECT_EQ(LengthOf(lengths, 2), 29); // set for 2000 by the date check
}

// Latitude, longitude, altitude, date and time are carried over in their normalised form;
// direction and height start empty.
TEST(EnterObservation, OpensTheNextObservationWithTheCarriedTextsAndFocusOnTheTime) {
    HeadlessScreen screen(Keys({CHOOSE_FIRST, TypeFields(GOOD_RADEC), {Key::Enter}}));
    Observation first, second;
    EntryState entry;
    MonthLengths lengths;
    ASSERT_EQ(EnterObservation(1, 0, first, entry, lengths), ENTRY_ACCEPTED);
    // Waits accumulate over both entries on the same screen. The next wait belongs to the form
    // question of observation 2 and the one after it to the form itself. The number has to be
    // taken before the second call adds its own waits.
    const int form = screen.Waits() + 2; // after the form choice of observation 2
    // Backspace is the first key the form receives, so the field it shortens is the one that had
    // the focus.
    screen.Queue(Keys({CHOOSE_FIRST, {Key::Backspace}, CANCEL_YES}));
    ASSERT_EQ(EnterObservation(2, 0, second, entry, lengths), ENTRY_CANCELLED);
    const std::string shown[] = {"+45.5000",      "-120.0000", " 100.00", "01/02/2000",
                                 "12:30:05.2500", "",          "",        ""};
    for (int f = 1; f <= 8; ++f)
        EXPECT_EQ(FieldShown(screen, form, f), shown[f - 1]) << "field " << f;
    EXPECT_EQ(FieldShown(screen, form + 1, 5), "12:30:05.250"); // Backspace hit the time
}

// The focus moved with `moves` from field 1 of observation n (a new entry, site typed) is shown
// by typing "7" into it or, on a button, by the alert that Enter there brings up.
struct FocusCase {
    int16_t n;
    std::vector<Key> moves;
    int field;             // the field "7" lands in, or 0 for a button
    std::string alertText; // for a button: the text Enter on it brings up
};

TEST(EnterObservation, MovesTheFocusInTheOrderOfTheTable) {
    const std::vector<Key> tab = {Key::Tab};
    const std::vector<Key> back = {Key::ShiftTab};
    // Repeats only the first key of the vector it is given, which is enough for the one-key
    // vectors above.
    const auto repeat = [](const std::vector<Key>& key, int times) {
        std::vector<Key> keys;
        for (int i = 0; i < times; ++i)
            keys.push_back(key.front());
        return keys;
    };
    const std::string refused = "Incorrect Latitude Format";
    const std::string question = "Cancel the Data Entry Process??";
    // Tab runs through the fields, then OK, then Cancel, and round to field 1 again; Shift+Tab
    // runs the same ring backwards. With eight fields OK is 8 Tabs from field 1, and with the
    // seven of observation 3 it is 7. Enter on OK gives the latitude message because field 1 is
    // still empty.
    const FocusCase cases[] = {
        {1, {}, 1, ""},
        {1, repeat(tab, 1), 2, ""},
        {1, repeat(tab, 7), 8, ""},
        {1, repeat(tab, 8), 0, refused},  // OK
        {1, repeat(tab, 9), 0, question}, // Cancel: Enter there asks the cancel question
        {1, repeat(tab, 10), 1, ""},
        {1, repeat(back, 1), 0, question},
        {1, repeat(back, 2), 0, refused},
        {1, repeat(back, 3), 8, ""},
        {1, repeat(back, 4), 7, ""},
        {1, Keys({repeat(tab, 3), repeat(back, 1)}), 3, ""},
        {3, Keys({repeat(tab, 6), repeat(back, 5)}), 2, ""}, // from 1 up to 7, then back
        {3, repeat(tab, 6), 7, ""},
        {3, repeat(tab, 7), 0, refused}, // seven fields: Tab from 7 goes to OK
        {3, repeat(back, 3), 7, ""},
        {1, {Click(10, 30)}, 4, ""},       // a click in the date field
        {1, {Click(23, 46)}, 0, question}, // a click on Cancel (Enter is not even needed)
        {1, {Key::ShiftTab, Key::Space}, 0, question}, // space on Cancel presses nothing
    };
    for (const FocusCase& c : cases) {
        // Observation 3 opens on field 5: Shift+Tab four times brings it to field 1 first.
        const std::vector<Key> toFirst = c.n == 3 ? repeat(back, 4) : std::vector<Key>{};
        // A click on a button acts at once, whereas a button reached by keys needs an Enter as its
        // probe. The two cases therefore need different scripts and see their alert at different
        // waits.
        const bool clickOnButton =
            !c.moves.empty() && c.moves.back().code == KeyCode::Click && c.field == 0;
        std::vector<Key> keys = Keys({CHOOSE_FIRST, toFirst, c.moves});
        // The keys so far are followed by one probe key, and its effect shows one wait later. With
        // no moves the script is the single Enter of the form question: the form stands at wait 2,
        // takes the "7", and shows it at wait 3.
        const int probeWait = static_cast<int>(keys.size()) + 2;
        if (clickOnButton)
            keys = Keys({keys, {Key::Enter}}); // YES to the question the click asked
        else if (c.field != 0)
            keys = Keys({keys, {Char('7')}, CANCEL_YES});
        else if (c.alertText == refused)
            keys = Keys({keys, {Key::Enter}, {Key::Enter}, CANCEL_YES});
        else
            keys = Keys({keys, {Key::Enter}, {Key::Enter}});
        // The script now ends in a way that fits what the probe causes. A typed "7" is followed by
        // a full cancel, a refusal is first dismissed with Enter and then cancelled, and the
        // cancel question only needs its YES.
        HeadlessScreen screen(keys);
        Observation observation;
        EntryState entry;
        MonthLengths lengths;
        EXPECT_EQ(EnterObservation(c.n, 0, observation, entry, lengths), ENTRY_CANCELLED);
        if (c.field != 0) {
            // All the fields are compared, not just the target, so a "7" that also landed
            // elsewhere would be noticed. Observation 3 stops at 7 because it has no height field.
            for (int f = 1; f <= (c.n == 3 ? 7 : 8); ++f)
                EXPECT_EQ(FieldShown(screen, probeWait, f), f == c.field ? "7" : "")
                    << "observation " << c.n << ", " << c.moves.size() << " moves, field " << f;
        } else {
            // The click itself was the last move, so its question is already up one wait before a
            // probe would have had its effect.
            const int alertWait = clickOnButton ? probeWait - 1 : probeWait;
            EXPECT_NE(screen.SeenAt(alertWait).find(c.alertText), std::string::npos)
                << "observation " << c.n << ", " << c.moves.size() << " moves";
        }
    }
}

// The coordinates are screen rows and columns of the inside of the box; its border lies one cell
// further out, where the test looks for the corners.
struct RefusalCase {
    bool azEl;
    int field;
    std::string typed;
    std::string message;
    int top, left, bottom, right; // the alert's box
};

TEST(EnterObservation, RefusesAFieldInItsBoxAndFocusesIt) {
    // The alert appears at a place that depends on the field, not at one fixed spot: the three
    // site fields share rows 9 to 11 and differ in column, date and time use rows 14 to 16, and
    // the direction fields rows 19 to 21. The altitude field is refused under the name
    // "Elevation".
    const RefusalCase cases[] = {
        {false, 1, "91", "Latitude Out of Range", 9, 5, 11, 35},
        {false, 2, "1", "Incorrect Longitude Format", 9, 25, 11, 55},
        {false, 3, "10000", "Elevation Out of Range", 9, 45, 11, 75},
        {false, 4, "13/1/2000", "Month Out of Range", 14, 5, 16, 35},
        {false, 5, "12:60:00", "Minute Out of Range", 14, 45, 16, 75},
        {false, 6, "24:00:00", "Hour Out of Range", 19, 5, 21, 35},
        {false, 6, "12:30", "Incorrect Time Format", 19, 5, 21, 35},
        {false, 7, "91", "Declination Out of Range", 19, 45, 21, 75},
        {false, 8, "199", "Height Out of Range", 16, 30, 18, 60},
        {true, 6, "-1", "Azimuth Out of Range", 19, 5, 21, 35},
        {true, 7, "95", "Elevation Out of Range", 19, 45, 21, 75},
    };
    for (const RefusalCase& c : cases) {
        // The other fields keep good texts, so the message can only come from the field under
        // test. The azimuth form also needs an angle in field 6, where the time "6:0:0" would be
        // refused.
        std::vector<std::string> texts = GOOD_RADEC;
        if (c.azEl)
            texts[5] = "123.45678";
        texts[static_cast<std::size_t>(c.field - 1)] = c.typed;
        std::vector<Key> keys =
            Keys({c.azEl ? CHOOSE_SECOND : CHOOSE_FIRST, TypeFields(texts), {Key::Enter}});
        // The last key so far is the Enter that submits the form, so the alert is what stands at
        // the next wait.
        const int alertWait = static_cast<int>(keys.size()) + 1;
        keys = Keys({keys, {Key::Enter}, {Key::Backspace}, CANCEL_YES});
        HeadlessScreen screen(keys);
        Observation observation = Sentinel();
        EntryState entry;
        MonthLengths lengths;
        EXPECT_EQ(EnterObservation(1, 0, observation, entry, lengths), ENTRY_CANCELLED);
        EXPECT_NE(screen.SeenText(alertWait, c.top, c.left, c.top, c.right).find(c.message),
                  std::string::npos)
            << c.message;
        EXPECT_EQ(screen.SeenText(alertWait, c.top - 1, c.left - 1, c.top - 1, c.left - 1), "┌")
            << c.message;
        EXPECT_EQ(screen.SeenText(alertWait, c.bottom + 1, c.right + 1, c.bottom + 1, c.right + 1),
                  "┘")
            << c.message;
        // The next pass shows the refused text as typed, focused: Backspace shortens it.
        const std::string refusedText = c.typed.substr(0, c.typed.size() - 1);
        // Enter dismisses the alert at its own wait, Backspace is taken at the following one, and
        // its result is visible at the second wait after the alert. A shortened text proves both
        // that the field has the focus and that the typed text was kept.
        EXPECT_EQ(FieldShown(screen, alertWait + 2, c.field, c.azEl), refusedText) << c.message;
        ExpectSameRecord(observation, Sentinel());
    }
}

TEST(EnterObservation, ShowsTheNormalisedTextsOfTheFieldsBeforeARefusal) {
    std::vector<std::string> texts = GOOD_RADEC;
    texts[0] = "  45.5"; // leading blanks go
    texts[4] = "25:00:00";
    std::vector<Key> keys = Keys({CHOOSE_FIRST, TypeFields(texts), {Key::Enter}});
    // The submitting Enter leads to the alert and a second Enter closes it, so the form is back
    // two waits after the typed keys.
    const int formWait = static_cast<int>(keys.size()) + 2;
    HeadlessScreen screen(Keys({keys, {Key::Enter}, {Key::Backspace}, CANCEL_YES}));
    Observation observation = Sentinel();
    EntryState entry;
    MonthLengths lengths;
    EXPECT_EQ(EnterObservation(1, 0, observation, entry, lengths), ENTRY_CANCELLED);
    // The fields are checked in order and the checking stops at the first refusal: fields 1 to 4
    // are already normalised, while the time and the fields after it still stand as typed.
    const std::string shown[] = {"+45.5000", "-120.0000", " 100.00", "01/02/2000",
                                 "25:00:00", "6:0:0",     "30",      "500"};
    for (int f = 1; f <= 8; ++f)
        EXPECT_EQ(FieldShown(screen, formWait, f), shown[f - 1]) << "field " << f;
    EXPECT_EQ(FieldShown(screen, formWait + 1, 5), "25:00:0"); // the focus is on the time
    EXPECT_EQ(entry.texts[0].latitudeText, "+45.5000");        // stored before the refusal
    EXPECT_EQ(entry.texts[0].dateText, "01/02/2000");
    // The refused time never reached the stored texts. Those before it did, and they remain even
    // though the entry is cancelled afterwards, while the record is not touched.
    EXPECT_EQ(entry.texts[0].timeText, "");
    ExpectSameRecord(observation, Sentinel());
}

TEST(EnterObservation, CancelThenNoOrEscapeBringsBackTheTextsFromBeforeThePass) {
    // The first pass is refused at the empty longitude, so the second begins with the
    // normalised latitude and the focus on field 2; what is typed in it is then dropped.
    const std::vector<Key> answers[] = {{Key::Tab, Key::Enter}, {Key::Escape}}; // NO, Escape
    for (const std::vector<Key>& answer : answers) {
        // In the second pass "12" is typed into the longitude, then Shift+Tab and Backspace
        // shorten the latitude before Escape asks the question. Both edits must be undone when the
        // answer is NO or Escape.
        std::vector<Key> keys = Keys({CHOOSE_FIRST,
                                      Type("45.5"),
                                      {Key::Enter},
                                      {Key::Enter},
                                      Type("12"),
                                      {Key::ShiftTab, Key::Backspace, Key::Escape},
                                      answer});
        const int formWait = static_cast<int>(keys.size()) + 1;
        keys = Keys({keys, {Char('7')}, CANCEL_YES});
        HeadlessScreen screen(keys);
        Observation observation = Sentinel();
        EntryState entry;
        MonthLengths lengths;
        EXPECT_EQ(EnterObservation(1, 0, observation, entry, lengths), ENTRY_CANCELLED);
        EXPECT_EQ(FieldShown(screen, formWait, 1), "+45.5000");
        EXPECT_EQ(FieldShown(screen, formWait, 2), "");
        // Escape was pressed in field 1, but the "7" lands in field 2, where the pass began: the
        // focus is restored along with the texts.
        EXPECT_EQ(FieldShown(screen, formWait + 1, 2), "7"); // the focus of the pass
        ExpectSameRecord(observation, Sentinel());
    }
}

// All the typed texts would be accepted, so it is the cancelling alone, not a refusal, that keeps
// them out of the record.
TEST(EnterObservation, CancelThenYesLeavesTheRecordAndClosesTheWindow) {
    HeadlessScreen screen(Keys({CHOOSE_FIRST, TypeFields(GOOD_RADEC), CANCEL_YES}));
    Observation observation = Sentinel();
    EntryState entry;
    MonthLengths lengths;
    EXPECT_EQ(EnterObservation(1, 0, observation, entry, lengths), ENTRY_CANCELLED);
    ExpectSameRecord(observation, Sentinel());
    // The last wait is the one at which YES was given, so the question is still visible there.
    const std::string question = screen.SeenText(screen.Waits(), 10, 20, 12, 60);
    EXPECT_NE(question.find("Cancel the Data Entry Process??"), std::string::npos);
    EXPECT_NE(question.find("< YES >"), std::string::npos);
    EXPECT_NE(question.find("< NO >"), std::string::npos);
    EXPECT_EQ(screen.All().find("Observation 1"), std::string::npos);
}

TEST(EnterObservation, ReEditsAnAzimuthObservationWithoutTheFormQuestion) {
    EntryState entry;
    entry.texts[0] = AzimuthTexts();
    // Mode 2 starts on the time field; Tab to field 6 and try to type past its 9 characters.
    HeadlessScreen screen(Keys({{Key::Backspace, Key::Tab}, Type("x"), {Key::Enter}}));
    Observation observation;
    MonthLengths lengths;
    EXPECT_EQ(EnterObservation(1, 2, observation, entry, lengths), ENTRY_ACCEPTED);
    EXPECT_EQ(screen.SeenAt(1).find("Choose the form"), std::string::npos);
    EXPECT_EQ(SeenInForm(screen, 1, 13, 2, 16), "        Azimuth:");
    EXPECT_EQ(SeenInForm(screen, 1, 13, 49, 12), "  Elevation:");
    EXPECT_EQ(SeenInForm(screen, 1, 11, 20, 9), " DDD.DDDD");
    EXPECT_EQ(SeenInForm(screen, 1, 12, 19, 12), "┌──────────┐");
    EXPECT_EQ(FieldShown(screen, 1, 6, true), "+123.4568");
    EXPECT_EQ(FieldShown(screen, 2, 5), "12:30:05.250");    // first focus: the time
    EXPECT_EQ(FieldShown(screen, 4, 6, true), "+123.4568"); // full at 9: the "x" is refused
    EXPECT_EQ(observation.azElForm, -1);
    // The value is read again from the stored text with its four decimals, so the record can hold
    // no more digits than the form shows.
    EXPECT_DOUBLE_EQ(observation.azimuthOrRightAscension, 123.4568);
    EXPECT_EQ(observation.elevationOrDeclination, 30);
    EXPECT_EQ(entry.texts[0].timeText, "12:30:05.2500"); // "12:30:05.250" normalised again
    EXPECT_EQ(entry.texts[0].rightAscensionText, std::string(13, ' '));
}

TEST(EnterObservation, ReEditsARightAscensionObservationInItsWideField) {
    EntryState entry;
    entry.texts[1] = AzimuthTexts();
    // Moves the filled text to the right ascension side and blanks the azimuth, which is what
    // makes this form open with the wide field.
    entry.texts[1].azimuthText = std::string(9, ' ');
    entry.texts[1].rightAscensionText = "06:00:00.0000";
    HeadlessScreen screen(Keys({{Key::Backspace}, CANCEL_YES}));
    Observation observation;
    MonthLengths lengths;
    EXPECT_EQ(EnterObservation(2, 5, observation, entry, lengths), ENTRY_CANCELLED);
    EXPECT_EQ(SeenInForm(screen, 1, 13, 2, 16), "Right Ascension:");
    EXPECT_EQ(SeenInForm(screen, 1, 12, 19, 16), "┌──────────────┐"); // 14 wide inside
    EXPECT_EQ(FieldShown(screen, 1, 6), "06:00:00.0000");
    EXPECT_EQ(FieldShown(screen, 2, 8), "  50"); // mode 5 starts on the height
}

// The stored texts contain a height of 500 and the record starts with another value, yet the
// height estimate must come out as 0. For observation 3 neither of them is used, and the rows
// where the height box would be are blank. Backspace shortens the declination text to "+30.000",
// which still reads as 30.
TEST(EnterObservation, GivesObservationThreeSevenFieldsAndNoHeight) {
    EntryState entry;
    entry.texts[2] = AzimuthTexts();
    HeadlessScreen screen(Keys({{Key::Backspace}, {Key::Enter}}));
    Observation observation = Sentinel();
    MonthLengths lengths;
    // Mode 5 on observation 3 starts on field 7, the last.
    EXPECT_EQ(EnterObservation(3, 5, observation, entry, lengths), ENTRY_ACCEPTED);
    EXPECT_NE(screen.SeenText(1, 2, 1, 2, 80).find("Observation 3"), std::string::npos);
    EXPECT_EQ(TrimRight(SeenInForm(screen, 1, 16, 1, 76)), "");
    EXPECT_EQ(TrimRight(SeenInForm(screen, 1, 17, 1, 76)), "");
    EXPECT_EQ(TrimRight(SeenInForm(screen, 1, 18, 1, 76)), "");
    EXPECT_EQ(FieldShown(screen, 2, 7), "+30.000");
    EXPECT_EQ(observation.heightEstimate, 0);
    EXPECT_EQ(observation.elevationOrDeclination, 30);
}

TEST(EnterObservation, ShowsAKeptSiteNormalisedAndAcceptsIt) {
    struct Case {
        double latitude, longitude, altitude;
        std::string latitudeText, longitudeText, altitudeText;
        double acceptedLongitude;
    };
    // The site comes from the record and is turned into text before the form is shown; accepting
    // the form reads that text back, so -74.123456789 returns as -74.1234. The last row holds 40.1
    // in single precision, about 40.0999985 as a double. Cutting that directly would show 40.0999,
    // but 40.1000 is expected.
    const Case cases[] = {
        // whole numbers of 0 to 9 degrees get their point and pass
        {5, 0, 0, "+ 5.0000", "+ 00.0000", "   0.00", 0},
        {0, 9, 3, "+00.0000", "+  9.0000", "   3.00", 9},
        {-5, 7, 100, "- 5.0000", "+  7.0000", " 100.00", 7},
        // cut to four decimals and two; a single-precision site value shows as typed in the file
        {12.34567, -74.123456789, 12.345, "+12.3456", "- 74.1234", "  12.34", -74.1234},
        {static_cast<double>(40.1f), -0.5, -5.5, "+40.1000", "-  0.5000", "  -5.50", -0.5}};
    for (const Case& c : cases) {
        // With a kept site the form starts on the date, so the five texts fill fields 4 to 8 and
        // the site is left as shown.
        HeadlessScreen screen(Keys({CHOOSE_FIRST,
                                    TypeFields({"1/2/2000", "12:30:5.25", "6:0:0", "30", "500"}),
                                    {Key::Enter}}));
        Observation observation;
        observation.latitude = c.latitude;
        observation.longitude = c.longitude;
        observation.altitude = c.altitude;
        EntryState entry;
        MonthLengths lengths;
        ASSERT_EQ(EnterObservation(1, -1, observation, entry, lengths), ENTRY_ACCEPTED)
            << c.latitude;
        // Wait 2 is the form as it opens, before a key reaches it. The stored texts compared
        // further down are those left after acceptance, and they must be the same, so a second
        // normalising changes nothing.
        EXPECT_EQ(FieldShown(screen, 2, 1), c.latitudeText);
        EXPECT_EQ(FieldShown(screen, 2, 2), c.longitudeText);
        EXPECT_EQ(FieldShown(screen, 2, 3), TrimRight(c.altitudeText));
        EXPECT_EQ(FieldShown(screen, 3, 4), "1"); // the first focus is the date
        EXPECT_EQ(entry.texts[0].latitudeText, c.latitudeText);
        EXPECT_EQ(entry.texts[0].altitudeText, c.altitudeText);
        EXPECT_DOUBLE_EQ(observation.longitude, c.acceptedLongitude);
    }
}

} // namespace
