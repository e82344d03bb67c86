/*
 * Checks the results window by running ShowResults on a headless screen that is fed its keys in
 * advance, then reading back the drawn text. Each test answers the save question with Tab and
 * Enter, so no form opens and the window stays up to be read. The two element sets cover long and
 * short values, and the last test repeats the first set under another numeric locale.
 */
#include "results/results_screen.h"
#include "tests/results/elements_fixture.h"
#include "tests/results/support.h"
#include "tests/support/foreign_locale.h"
#include "ui/headless.h"

#include <gtest/gtest.h>
#include <string>

// Window 1's interior is rows 3..23, columns 3..78 of the screen: interior row r, column c is
// screen row r + 2, column c + 2.
TEST(ShowResults, ShowsTheEpochAndElementsInTheirColumns) {
    HeadlessScreen screen({Key::Tab, Key::Enter}); // "No" to the save question
    ShowResults(FirstSave());
    EXPECT_EQ(screen.Waits(), 2); // the question's two keys
    // Each expected row fills the 76 interior columns, so stray characters beside the values show
    // up too: 25 blanks, 23 characters of epoch and 28 blanks make 76.
    EXPECT_EQ(screen.Text(4, 3, 7, 78),
              Blanks(25) + "Epoch:  93 123.45678901" + Blanks(28) + "\n" +                   //
                  Blanks(8) + "Mean Motion:  15.50000000" + Blanks(13) +                     //
                  "Inclination:  51.6000" + Blanks(9) + "\n" +                               //
                  Blanks(8) + "Mean Anomaly:  45.0000" + Blanks(16) +                        //
                  "Arg. Perigee: 350.0000" + Blanks(8) + "\n" +                              //
                  Blanks(8) + "Eccentricity: .0012345" + Blanks(16) + "R.A.A.N.: 300.1234" + //
                  Blanks(12));
    EXPECT_NE(screen.Row(2).find("Output Data"), std::string::npos);
    EXPECT_EQ(screen.Text(3, 3, 3, 78), Blanks(76));
    EXPECT_EQ(screen.Text(8, 3, 8, 78), Blanks(76));
    // The line character takes three bytes in UTF-8, hence the three bytes compared.
    EXPECT_EQ(screen.Text(9, 3, 9, 78).substr(0, 3), "─"); // the rule of interior row 7
    // The question sits below the rule, and "No" leaves the window open without the form.
    EXPECT_NE(screen.SeenAt(1).find("Do you wish to save these data?"), std::string::npos);
    EXPECT_FALSE(Shows(screen, "Choose a name"));
    EXPECT_NE(screen.Row(2).find("Output Data"), std::string::npos);
}

// Values keep their full width, so short ones show extra blanks after the label, and 359.99999 is
// cut to 359.9999.
TEST(ShowResults, ShowsTheSecondSetsShortValuesWithBlanks) {
    HeadlessScreen screen({Key::Tab, Key::Enter});
    ShowResults(SecondSave());
    EXPECT_EQ(screen.Text(4, 28, 4, 50), "Epoch:  05   1.00000000");
    EXPECT_EQ(screen.Text(5, 11, 5, 35), "Mean Motion:   2.00561000");
    EXPECT_EQ(screen.Text(6, 11, 6, 32), "Mean Anomaly: 359.9999");
    EXPECT_EQ(screen.Text(7, 11, 7, 32), "Eccentricity: .0000000");
    EXPECT_EQ(screen.Text(5, 49, 5, 69), "Inclination:    .0000");
    EXPECT_EQ(screen.Text(6, 49, 6, 70), "Arg. Perigee:    .5000");
    EXPECT_EQ(screen.Text(7, 49, 7, 66), "R.A.A.N.: 123.5000");
}

TEST(ShowResults, ShowsTheSameDigitsInALocaleWithATwoBytePoint) {
    std::string inC;
    {
        // The reference screen is drawn before the locale changes, and the block ends this screen
        // before the second one is created.
        HeadlessScreen screen({Key::Tab, Key::Enter});
        ShowResults(FirstSave());
        inC = screen.All();
    }
    const ForeignNumericLocale locale;
    // A missing localedef tool skips the test, while any other failure to set up the locale fails
    // it.
    if (locale.LocaledefMissing())
        GTEST_SKIP() << locale.Failure();
    ASSERT_EQ(locale.Failure(), "");
    HeadlessScreen screen({Key::Tab, Key::Enter});
    ShowResults(FirstSave());
    EXPECT_EQ(screen.All(), inC);
    EXPECT_EQ(screen.Text(4, 28, 4, 50), "Epoch:  93 123.45678901");
}
