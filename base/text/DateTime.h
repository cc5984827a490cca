#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace pulselane {

/// A date and a time of day, in no particular zone.
using DateTime = std::chrono::local_time<std::chrono::microseconds>;

/// The first moment of the year 1, which stands for "no date".
inline constexpr DateTime kZeroDate = std::chrono::local_days(std::chrono::year(1) / 1 / 1);

/// What the wall clock shows in the user's zone.
DateTime LocalNow();

/// ISO 8601 without a zone, such as "2026-12-18T03:30:47". A fraction of a second is written when there is one.
std::string DateTimeText(DateTime time);

/// Reads year-month-day or month/day/year, with "-" or "/" between the numbers, and then optionally
/// hours:minutes[:seconds[.fraction]] after a blank or a "T".
std::optional<DateTime> TryParseDateTime(std::string_view text);

}  // namespace pulselane
