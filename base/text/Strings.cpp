/*
 * Trims, splits, replaces and compares UTF-8 text. Trimming narrows a view without copying, while
 * splitting and case changes build new strings. Replacing is a split followed by a join, and the
 * case-blind comparison lowers both sides first. Case changes decode one character at a time, look
 * it up in a locale loaded on first use, and encode it again.
 */
#include "base/text/Strings.h"

#include <algorithm>
#include <clocale>
#include <cwctype>

#include "base/Error.h"
#include "base/text/Utf8.h"

namespace pulselane {
namespace {

/// The C library's case tables: those for Unicode where it has them, else those for ASCII.
locale_t CaseTables() {
  static const locale_t tables = [] {
    const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return unicode != nullptr ? unicode : newlocale(LC_CTYPE_MASK, "C", nullptr);
  }();
  return tables;
}

std::string ChangeCase(std::string_view text, wint_t (*change)(wint_t, locale_t)) {
  std::string changed;
  changed.reserve(text.size());
  while (!text.empty()) AppendCharacter(changed, change(TakeCharacter(text), CaseTables()));
  return changed;
}

}  // namespace

std::string_view Trim(std::string_view text, std::string_view characters) {
  return TrimEnd(TrimStart(text, characters), characters);
}

std::string_view TrimStart(std::string_view text, std::string_view characters) {
  // `substr` throws for a start past the end, so the npos of a text made up only of `characters`
  // is lowered to the size, which gives an empty view.
  return text.substr(std::min(text.find_first_not_of(characters), text.size()));
}

std::string_view TrimEnd(std::string_view text, std::string_view characters) {
  // When nothing is to be kept, npos + 1 wraps to 0 and the view is empty.
  return text.substr(0, text.find_last_not_of(characters) + 1);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, EmptyPieces empty) {
  std::vector<std::string> pieces;
  while (true) {
    // An empty separator would be found at 0 for ever, so the whole text is taken as one piece.
    const std::size_t end = separator.empty() ? std::string_view::npos : text.find(separator);
    const std::string_view piece = text.substr(0, end);
    if (!piece.empty() || empty == EmptyPieces::Keep) pieces.emplace_back(piece);
    if (end == std::string_view::npos) return pieces;
    text.remove_prefix(end + separator.size());
  }
}

std::vector<std::string> Split(std::string_view text, char separator, EmptyPieces empty) {
  return Split(text, std::string_view(&separator, 1), empty);
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) throw ArgumentError("The text to replace cannot be empty.");
  // Text that is put in is not searched again: replacing "aa" by "b" in "aaa" splits it into ""
  // and "a" and gives "ba".
  return Join(Split(text, from), to);
}

std::string ToLower(std::string_view text) { return ChangeCase(text, towlower_l); }

std::string ToUpper(std::string_view text) { return ChangeCase(text, towupper_l); }

bool EqualsIgnoringCase(std::string_view left, std::string_view right) { return ToLower(left) == ToLower(right); }

}  // namespace pulselane
