/*
 * Checks how a number becomes the short text the interface shows: a table of number, pattern and
 * expected text goes through FormatNum, and the coin label is then checked on top of the same
 * formatting.
 */
#include <gtest/gtest.h>

#include "gameplay_ui/hud/NumberFormat.h"
#include "gameplay_ui/hud/PanelTweens.h"

namespace {

using Bowsiege::FormatNum;

struct FormatCase {
    double num;
    const char* format;
    const char* text;
};

// The suffix is chosen before rounding: 999.5 is under 1000, so it stays undivided and rounds to
// "1000", and 999999 becomes 999.999 thousand, hence "1000K" and not "1M".
TEST(FormatNum, AbbreviatesThousandsAndMillions) {
    const FormatCase cases[] = {
        {0, "#", "0"},           {0, "#.##", "0"},           {750, "#", "750"},
        {999.4, "#", "999"},     {999.5, "#", "1000"},       {1000, "#", "1K"},
        {1500, "#.##", "1.5K"},  {1500, "#", "2K"},  // halves away from zero
        {999999, "#", "1000K"},  {1234567, "#.##", "1.23M"}, {5000000000.0, "#", "5000M"},
        {0.4, "#", ""},          {0.5, "#.##", ".5"},        {35, "#.##", "35"},
        {-1500, "#", "-1500"},  // negative numbers are never divided
        {-0.25, "#.##", "-.25"},
        // Past the range of a 64-bit integer the digits are still all written.
        {9223372036854775808e6, "#", "9223372036854775808M"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatNum(c.num, c.format), c.text) << c.num << " with " << c.format;
}

TEST(FormatNum, TheCoinCounterWritesAPlusBeforeTheNumber) {
    const Bowsiege::AbbreviatedNumbers numbers;
    EXPECT_EQ(Bowsiege::panel_tweens::CoinsLabel(numbers, 0), "+0");
    EXPECT_EQ(Bowsiege::panel_tweens::CoinsLabel(numbers, 1500), "+1.5K");
    EXPECT_EQ(Bowsiege::panel_tweens::CoinsLabel(numbers, 35), "+35");
}

}  // namespace
