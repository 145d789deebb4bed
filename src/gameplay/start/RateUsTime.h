#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Vantrel {

// A wall-clock time in the player's time zone; adding a day moves the date and
// keeps the clock reading.
using LocalTime = std::chrono::local_seconds;
using LocalClock = std::function<LocalTime()>;

// The system clock read in the process's local time zone.
LocalTime CurrentLocalTime();

// The stored form of the next rate-us time: "M/d/yyyy hh:mm", culture-invariant,
// with the hour on the 12-hour clock and no AM/PM marker (14:05 on 7 March 2024
// is "3/7/2024 02:05"). Seconds are dropped.
std::string FormatRateUsTime(LocalTime time);

// Reads the stored form back. Without a marker the hour is taken as before noon,
// so "12" reads as 0 and an afternoon time comes back 12 hours early. Empty when
// the text does not match the pattern exactly or names no real date.
std::optional<LocalTime> ParseRateUsTime(std::string_view text);

}  // namespace Vantrel
