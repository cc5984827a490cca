/*
 * Learns a picture's format and size from its bytes without decoding any pixels. The reader
 * matches the leading signature or looks for an SVG root, then hands the whole file to that
 * format's size function. Binary fields pass through one bounds-checked integer reader, and SVG
 * sizes come from the root attribute lookup, which callers can also use alone. Input that gives no
 * size ends in a FormatError.
 */
#include "engine/render/pictures/PictureHeader.h"

#include <fmt/format.h>

#include "base/Error.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"

namespace pulselane {
namespace {

constexpr std::string_view kPngSignature = "\x89PNG";
constexpr std::string_view kJpegSignature = "\xff\xd8";
constexpr std::string_view kSvgRoot = "<svg";
constexpr std::size_t kNowhere = std::string_view::npos;

// The cast to unsigned char keeps bytes from 0x80 up from being sign-extended over the value so
// far. Bytes 01 2C give 1 * 256 + 44 = 300. At most 4 bytes fit the result.
std::uint32_t BigEndian(std::string_view file, std::size_t offset, std::size_t length) {
  if (offset + length > file.size()) throw FormatError("The picture is cut short.");
  std::uint32_t value = 0;
  for (const char byte : file.substr(offset, length)) value = value << 8 | static_cast<unsigned char>(byte);
  return value;
}

// Eight signature bytes, a chunk length and a chunk type of four bytes each put the width at 16
// and the height right after it.
Vector2 PngSize(std::string_view file) { return {BigEndian(file, 16, 4), BigEndian(file, 20, 4)}; }

// The decoder searches past whatever is no segment. That is refused here, or it could find another size than we do.
Vector2 JpegSize(std::string_view file) {
  // A segment's length counts its own two bytes but not the marker's, hence the extra 2: a marker
  // at 2 with length 16 leads to 20. The loop needs no end test, as BigEndian throws once it runs
  // off the file.
  for (std::size_t segment = kJpegSignature.size();; segment += 2 + BigEndian(file, segment + 2, 2)) {
    while (BigEndian(file, segment, 2) == 0xffff) ++segment;  // padding
    const std::uint32_t marker = BigEndian(file, segment, 2);
    const bool hasLength = marker >= 0xffc0 && (marker < 0xffd0 || marker > 0xffd9);
    if (!hasLength) throw FormatError("The JPEG picture is damaged.");
    // These three markers lie among the frame markers but start no frame, so their bytes hold no
    // size.
    const bool startsFrame = (marker & 0xfff0) == 0xffc0 && marker != 0xffc4 && marker != 0xffc8 && marker != 0xffcc;
    // Marker, length and a precision byte take five bytes; the height then comes before the width.
    if (startsFrame) return {BigEndian(file, segment + 7, 2), BigEndian(file, segment + 5, 2)};
  }
}

float SvgLength(std::string_view file, std::string_view name, std::size_t placeInViewBox) {
  std::optional<float> length;
  // The viewBox counts only when the attribute is absent. An attribute that does not parse is an
  // error, not a reason to fall back.
  if (const auto attribute = SvgRootAttribute(file, name)) {
    length = TryParseNumber<float>(TrimEnd(*attribute, "px"));
  } else if (const auto viewBox = SvgRootAttribute(file, "viewBox")) {
    const auto numbers = Split(Replace(*viewBox, ",", " "), ' ', EmptyPieces::Drop);
    if (numbers.size() == 4) length = TryParseNumber<float>(numbers[placeInViewBox]);
  }
  if (!length) throw FormatError(fmt::format("The SVG picture gives no {} in pixels.", name));
  return *length;
}

Vector2 SvgSize(std::string_view file) {
  // The rasteriser takes its size from the last root it meets, and draws whatever it could parse of a broken file.
  if (file.find(kSvgRoot) != file.rfind(kSvgRoot)) throw FormatError("The SVG picture has more than one <svg>.");
  if (!Contains(file, "</svg>")) throw FormatError("The picture is cut short.");
  return {SvgLength(file, "width", 2), SvgLength(file, "height", 3)};
}

}  // namespace

PictureHeader PictureHeader::Read(std::string_view file) {
  if (file.starts_with(kPngSignature)) return {"PNG", PngSize(file)};
  if (file.starts_with(kJpegSignature)) return {"JPG", JpegSize(file)};
  if (Contains(file, kSvgRoot)) return {"SVG", SvgSize(file)};
  throw FormatError("The data is no PNG, JPEG or SVG picture.");
}

std::optional<std::string_view> SvgRootAttribute(std::string_view file, std::string_view name) {
  const std::size_t root = file.find(kSvgRoot);
  if (root == kNowhere) return std::nullopt;
  std::string_view rest = file.substr(root + kSvgRoot.size());
  rest = rest.substr(0, rest.find('>'));

  std::optional<std::string_view> value;
  for (std::size_t open; (open = rest.find_first_of("\"'")) != kNowhere;) {
    // The value ends at the same kind of quote that opened it, so the other kind may occur inside.
    const std::size_t close = rest.find(rest[open], open + 1);
    if (close == kNowhere) break;
    if (Trim(rest.substr(0, rest.find('='))) == name) value = rest.substr(open + 1, close - open - 1);
    rest.remove_prefix(close + 1);
  }
  return value;
}

}  // namespace pulselane
