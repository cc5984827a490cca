#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/math/Math.h"

namespace pulselane {

/// The most that a picture file may hold: a cover is a few hundred kilobytes, and decoding costs many times its size.
inline constexpr std::uintmax_t kMaxPictureSize = std::uintmax_t{16} << 20;

/// What a picture file says about itself, read before a decoder is allowed to reserve memory for it.
struct PictureHeader {
  const char* Format;  ///< "PNG", "JPG" or "SVG".
  Vector2 Size;

  /// Throws FormatError for any other format, and for a header that gives no size.
  static PictureHeader Read(std::string_view file);
};

/// An attribute of an SVG file's root element. None when it is missing, or the file is no SVG.
std::optional<std::string_view> SvgRootAttribute(std::string_view file, std::string_view name);

}  // namespace pulselane
