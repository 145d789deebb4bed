/*
 * Reads the local wall clock and converts such times to and from the text stored for the next
 * rating request. FormatRateUsTime writes to the minute, and ParseRateUsTime reads the text back
 * with two helpers that advance a shared position. Unusable text gives an empty optional, not an
 * exception.
 */
#include "gameplay/start/RateUsTime.h"

#include <cstdio>
#include <ctime>

namespace Vantrel {

using namespace std::chrono;

LocalTime CurrentLocalTime() {
    std::time_t now = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 become March 2024.
    local_days date{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
    return date + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

std::string FormatRateUsTime(LocalTime time) {
    local_days date = floor<days>(time);
    year_month_day ymd{date};
    hh_mm_ss clock{floor<minutes>(time - date)};
    // Hours 0 and 12 both leave 0 and are written as 12; 14 becomes 2.
    int hour12 = int(clock.hours().count()) % 12;
    if (hour12 == 0)
        hour12 = 12;
    char text[32];
    std::snprintf(text, sizeof text, "%u/%u/%04d %02d:%02d", unsigned(ymd.month()),
                  unsigned(ymd.day()), int(ymd.year()), hour12, int(clock.minutes().count()));
    return text;
}

namespace {

// Reads between minDigits and maxDigits decimal digits at pos.
bool ReadNumber(std::string_view text, size_t& pos, size_t minDigits, size_t maxDigits,
                int& value) {
    size_t start = pos;
    value = 0;
    while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9')
        value = value * 10 + (text[pos++] - '0');
    return pos - start >= minDigits;
}

bool ReadChar(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

}  // namespace

std::optional<LocalTime> ParseRateUsTime(std::string_view text) {
    size_t pos = 0;
    int month = 0, day = 0, yearValue = 0, hour = 0, minute = 0;
    bool matches = ReadNumber(text, pos, 1, 2, month) && ReadChar(text, pos, '/') &&
                   ReadNumber(text, pos, 1, 2, day) && ReadChar(text, pos, '/') &&
                   ReadNumber(text, pos, 4, 4, yearValue) && ReadChar(text, pos, ' ') &&
                   ReadNumber(text, pos, 2, 2, hour) && ReadChar(text, pos, ':') &&
                   ReadNumber(text, pos, 2, 2, minute) && pos == text.size();
    // Hour 0 passes although FormatRateUsTime never writes it: "00:30" and "12:30" both read as
    // half past midnight.
    if (!matches || hour > 12 || minute > 59)
        return std::nullopt;
    year_month_day date{year{yearValue} / month / day};
    // Rejects dates the digit pattern lets through, such as 2/30/2024, before they are converted
    // to a day count.
    if (!date.ok())
        return std::nullopt;
    return local_days{date} + hours{hour % 12} + minutes{minute};
}

}  // namespace Vantrel
