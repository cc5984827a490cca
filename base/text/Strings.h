#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pulselane {

inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

constexpr bool IsAsciiSpace(char c) { return kWhiteSpace.find(c) != std::string_view::npos; }
constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

/// These return a view into `text`, without the given ASCII characters at its ends.
std::string_view Trim(std::string_view text, std::string_view characters = kWhiteSpace);
std::string_view TrimStart(std::string_view text, std::string_view characters = kWhiteSpace);
std::string_view TrimEnd(std::string_view text, std::string_view characters = kWhiteSpace);

/// What splitting does with the pieces that have no characters.
enum class EmptyPieces { Keep, Drop };

/// The pieces between the separators; an empty text is one empty piece.
std::vector<std::string> Split(std::string_view text, std::string_view separator,
                               EmptyPieces empty = EmptyPieces::Keep);
std::vector<std::string> Split(std::string_view text, char separator, EmptyPieces empty = EmptyPieces::Keep);

template <class Texts = std::vector<std::string>>
std::string Join(const Texts& pieces, std::string_view separator) {
  std::string text;
  std::string_view gap;
  for (const auto& piece : pieces) {
    text.append(gap).append(piece);
    gap = separator;
  }
  return text;
}

/// Replaces every occurrence in one pass from the left. Throws `ArgumentError` when `from` is empty.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

inline bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

/// Case changes cover all of Unicode and do not depend on the user's locale.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoringCase(std::string_view left, std::string_view right);

}  // namespace pulselane
