#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace pulselane {

/// A version number of two to four parts, none negative. A part that is left out sorts before 0.
struct Version {
  int Major = 0;
  int Minor = 0;
  std::optional<int> Build;
  std::optional<int> Revision;  ///< Counts only after a `Build`.

  /// Reads "1.2", "1.2.3" or "1.2.3.4". Throws `FormatError`.
  static Version Parse(std::string_view text);
  std::string ToString() const;

  auto operator<=>(const Version&) const = default;
};

}  // namespace pulselane
