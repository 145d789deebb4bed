#include <gtest/gtest.h>

#include <chrono>

#include "LocalTimes.h"
#include "gameplay/start/RateUsTime.h"

using namespace Vantrel;
using namespace std::chrono;
using start_tests::At;

namespace {

struct FormatCase {
    LocalTime time;
    const char* text;
    LocalTime readBack;
};

}  // namespace

TEST(RateUsTimeText, WritesTheTwelveHourPatternAndReadsItBackBeforeNoon) {
    const FormatCase cases[] = {
        {At(2024, 3, 7, 14, 5), "3/7/2024 02:05", At(2024, 3, 7, 2, 5)},
        {At(2024, 1, 5, 9, 7), "1/5/2024 09:07", At(2024, 1, 5, 9, 7)},
        {At(2024, 11, 23, 23, 59), "11/23/2024 11:59", At(2024, 11, 23, 11, 59)},
        // Noon and midnight both write "12" and read back as 00.
        {At(2024, 12, 25, 12, 45), "12/25/2024 12:45", At(2024, 12, 25, 0, 45)},
        {At(2024, 2, 29, 0, 10), "2/29/2024 12:10", At(2024, 2, 29, 0, 10)},
        {At(999, 6, 1, 8, 0), "6/1/0999 08:00", At(999, 6, 1, 8, 0)},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatRateUsTime(c.time), c.text);
        EXPECT_EQ(ParseRateUsTime(c.text), c.readBack);
    }
}

TEST(RateUsTimeText, DropsSeconds) {
    EXPECT_EQ(FormatRateUsTime(At(2024, 3, 7, 14, 5) + seconds{59}), "3/7/2024 02:05");
}

TEST(RateUsTimeText, ReadsTwoDigitMonthsAndDaysAndAnHourOfZero) {
    EXPECT_EQ(ParseRateUsTime("03/07/2024 02:05"), At(2024, 3, 7, 2, 5));
    EXPECT_EQ(ParseRateUsTime("3/7/2024 00:05"), At(2024, 3, 7, 0, 5));
}

TEST(RateUsTimeText, RefusesEveryTextOffThePattern) {
    const char* texts[] = {
        "",
        "3/7/2024",
        "3/7/2024 2:05",  // the hour always has two digits
        "3/7/2024 02:5",  // so do the minutes
        "3/7/24 02:05",   // four-digit year
        "123/7/2024 02:05",
        "3/7/2024 13:05",  // no 24-hour hours
        "3/7/2024 02:60",
        "0/7/2024 02:05",
        "13/7/2024 02:05",
        "2/30/2024 02:05",  // not a real date
        "2/29/2023 02:05",
        "3/7/2024 02:05 PM",  // no marker
        "3/7/2024 02:05 ",
        " 3/7/2024 02:05",
        "3-7-2024 02:05",
        "3/7/2024T02:05",
        "3/7/2024  02:05",
        "3/7/2024 02:05:00",
        "+3/7/2024 02:05",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseRateUsTime(text).has_value());
    }
}

TEST(RateUsTimeText, TheSystemClockReadsAsARealLocalTime) {
    // Local time is within the widest time-zone offsets of universal time.
    LocalTime now = CurrentLocalTime();
    auto universal = floor<seconds>(system_clock::now()).time_since_epoch();
    EXPECT_LE(abs(now.time_since_epoch() - universal), hours{14} + minutes{1});

    // Written and read back it survives, within the 12-hour loss.
    auto back = ParseRateUsTime(FormatRateUsTime(now));
    ASSERT_TRUE(back.has_value());
    EXPECT_LE(*back, now);
    EXPECT_GT(*back, now - hours{12} - minutes{1});
}
