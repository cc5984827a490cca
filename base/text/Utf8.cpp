/*
 * Converts between UTF-8 bytes and characters. Decoding, counting and cutting all take characters
 * off the front of a view through one function, and encoding appends them through another.
 * Malformed input becomes the replacement character instead of an error, and each character taken
 * removes at least one byte, so the loops come to an end.
 */
#include "base/text/Utf8.h"

#include <array>
#include <bit>

namespace pulselane {
namespace {

/// The lowest character that needs a sequence of 2, 3 and 4 bytes.
constexpr std::array<char32_t, 3> kLowestOfLength = {0x80, 0x800, 0x10000};

bool IsCharacter(char32_t value) { return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF); }

}  // namespace

char32_t TakeCharacter(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  text.remove_prefix(1);
  if (lead < 0x80) return lead;

  // The leading one bits tell the length: 0xE2 has three, so two bytes follow. A result of 0 is a
  // continuation byte without a lead.
  const auto following = static_cast<std::size_t>(std::countl_one(lead) - 1);
  if (following == 0 || following > kLowestOfLength.size() || following > text.size()) return kReplacementCharacter;
  char32_t character = lead & (0x3FU >> following);
  for (const unsigned char byte : text.substr(0, following)) {
    // Only the lead byte has been removed so far, so the bytes after it are read afresh by the
    // next call.
    if ((byte & 0xC0U) != 0x80) return kReplacementCharacter;
    character = character << 6 | (byte & 0x3FU);
  }
  // Refuses a sequence longer than its value needs, such as 0xC0 0x80 for 0, as well as surrogates
  // and values above 0x10FFFF.
  if (character < kLowestOfLength[following - 1] || !IsCharacter(character)) return kReplacementCharacter;
  text.remove_prefix(following);
  return character;
}

void AppendCharacter(std::string& text, char32_t character) {
  if (!IsCharacter(character)) character = kReplacementCharacter;
  int following = 0;
  for (const char32_t lowest : kLowestOfLength) following += character >= lowest ? 1 : 0;

  // The cast to `char` keeps the low byte: 0xFF80 >> 2 is 0x3FE0, so 0x20AC starts with 0xE0 | 2,
  // which is 0xE2.
  const char32_t leadMark = following == 0 ? 0 : 0xFF80U >> following;
  text += static_cast<char>(leadMark | character >> (6 * following));
  while (following-- > 0) text += static_cast<char>(0x80U | (character >> (6 * following) & 0x3FU));
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string characters;
  while (!text.empty()) characters += TakeCharacter(text);
  return characters;
}

std::string EncodeUtf8(std::u32string_view characters) {
  std::string text;
  for (const char32_t character : characters) AppendCharacter(text, character);
  return text;
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (; !text.empty(); ++count) TakeCharacter(text);
  return count;
}

std::string_view FirstCharacters(std::string_view text, std::size_t count) {
  std::string_view rest = text;
  for (; count > 0 && !rest.empty(); --count) TakeCharacter(rest);
  return text.substr(0, text.size() - rest.size());
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return text.starts_with(kMark) ? text.substr(kMark.size()) : text;
}

}  // namespace pulselane
