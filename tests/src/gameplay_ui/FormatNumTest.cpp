/*
 * Runs UIScreen's number formatter over a table of amounts, patterns and expected texts, including
 * K and M suffixes, rounding and negative numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "gameplay_ui/UIScreen.h"

namespace {

struct FormatNumCase {
    float num;
    const char* format;
    const char* shown;
};

class FormatNumTable : public ::testing::TestWithParam<FormatNumCase> {};

// The formatter's rules do not depend on the screen: a bare base instance serves.
class FormatNumScreen final : public engine::Cloneable<FormatNumScreen, Bowsiege::UIScreen> {};

TEST_P(FormatNumTable, ShowsTheAbbreviatedNumber) {
    const FormatNumCase& c = GetParam();
    FormatNumScreen screen;
    EXPECT_EQ(screen.FormatNum(c.num, c.format), c.shown) << c.num << " with " << c.format;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FormatNumTable,
    ::testing::Values(FormatNumCase{0, "#", "0"}, FormatNumCase{0, "#.##", "0"},
                      FormatNumCase{750, "#", "750"}, FormatNumCase{999.4f, "#", "999"},
                      FormatNumCase{999.5f, "#", "1000"}, FormatNumCase{1000, "#", "1K"},
                      FormatNumCase{1500, "#.##", "1.5K"}, FormatNumCase{1500, "#", "2K"},
                      FormatNumCase{999999, "#", "1000K"},
                      FormatNumCase{1234567, "#.##", "1.23M"},
                      FormatNumCase{5000000000.0f, "#", "5000M"},
                      FormatNumCase{0.4f, "#", ""}, FormatNumCase{0.5f, "#.##", ".5"},
                      FormatNumCase{2.5f, "#", "3"}, FormatNumCase{1006, "#.##", "1.01K"},
                      FormatNumCase{1000000, "#.##", "1M"},
                      // Negative numbers are never divided and keep their sign.
                      FormatNumCase{-1500, "#", "-1500"}, FormatNumCase{-2.5f, "#", "-3"}));

}  // namespace
