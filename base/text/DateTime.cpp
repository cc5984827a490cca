#include "base/text/DateTime.h"

#include <algorithm>
#include <ctime>

#include <fmt/format.h>

#include "base/text/Numbers.h"
#include "base/text/Strings.h"

namespace pulselane {
namespace {

using namespace std::chrono;

std::optional<local_days> ParseDate(std::string_view text) {
  std::vector<std::string> parts = Split(Replace(text, "/", "-"), '-');
  if (parts.size() != 3) return std::nullopt;
  if (parts[0].size() <= 2) std::ranges::rotate(parts, parts.begin() + 2);

  const auto y = TryParseNumber<short>(parts[0]);
  const auto m = TryParseNumber<unsigned char>(parts[1]);
  const auto d = TryParseNumber<unsigned char>(parts[2]);
  if (parts[0].size() != 4 || !y || !m || !d) return std::nullopt;
  const year_month_day date = year(*y) / *m / *d;
  return date.ok() ? std::optional(local_days(date)) : std::nullopt;
}

std::optional<microseconds> ParseTimeOfDay(std::string_view text) {
  const std::vector<std::string> parts = Split(text, ':');
  if (parts.size() != 2 && parts.size() != 3) return std::nullopt;

  const auto h = TryParseNumber<unsigned>(parts[0]);
  const auto m = TryParseNumber<unsigned>(parts[1]);
  const auto s = parts.size() == 3 ? TryParseNumber<double>(parts[2]) : 0.0;
  if (!h || !m || !s || !(*h < 24 && *m < 60 && *s >= 0 && *s < 60)) return std::nullopt;
  return hours(*h) + minutes(*m) + round<microseconds>(duration<double>(*s));
}

}  // namespace

DateTime LocalNow() {
  const auto now = floor<microseconds>(system_clock::now());
  const std::time_t whole = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&whole, &local);
  return DateTime(now.time_since_epoch() + seconds(local.tm_gmtoff));
}

std::string DateTimeText(DateTime time) {
  const auto midnight = floor<days>(time);
  const year_month_day date(midnight);
  const hh_mm_ss clock(time - midnight);
  const std::string fraction = fmt::format(".{:06}", clock.subseconds().count());
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
                     clock.minutes().count(), clock.seconds().count(), TrimEnd(fraction, ".0"));
}

std::optional<DateTime> TryParseDateTime(std::string_view text) {
  text = Trim(text);
  const std::size_t gap = text.find_first_of(" T");
  const auto date = ParseDate(text.substr(0, gap));
  const auto time = gap == std::string_view::npos ? microseconds(0) : ParseTimeOfDay(text.substr(gap + 1));
  return date && time ? std::optional(*date + *time) : std::nullopt;
}

}  // namespace pulselane
