/*
 * Breaks a text into placed characters and lines, and paints them glyph by glyph. Arrange works in
 * steps that build on each other: reading resolves tags into a look for each character, breaking
 * places the characters and measures the lines, and cutting overwrites or drops what does not fit.
 * Lines are index ranges into the one array of characters, whose positions count from the start of
 * their line. Caret queries and painting just read these results.
 */
#include "engine/ui/graphics/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "base/text/Utf8.h"
#include "engine/render/pictures/Font.h"
#include "engine/ui/graphics/Painter.h"

namespace pulselane {
namespace {

constexpr char32_t kEllipsis = U'…';
constexpr std::size_t kLongestTag = 32;
// Keeps rounding errors from breaking a line in a box that was sized to fit it exactly.
constexpr float kTolerance = 0.01f;

bool IsBlank(char32_t code) { return code == U' ' || code == U'\n'; }
bool IsIdeographic(char32_t code) { return (code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xF900 && code <= 0xFFEF); }
bool IsOneOf(char32_t code, std::u32string_view set) { return set.find(code) != set.npos; }

bool MayBreakBetween(char32_t left, char32_t right) {
  // Blanks stay at the end of the line before, where AddLine trims them.
  if (IsBlank(right)) return false;
  if (IsBlank(left)) return true;
  // Closing marks must not start a line, nor opening ones end it. A blank on the left has already
  // allowed the break, so "a (b" may break before the bracket.
  if (IsOneOf(right, U"，。、；：？！）》」』”…,.;:?!)") || IsOneOf(left, U"（《「『“(")) return false;
  return left == U'-' || IsIdeographic(left) || IsIdeographic(right);
}

}  // namespace

void TextLayout::Arrange(std::string_view text, const TextStyle& style, Vector2 box) {
  style_ = style;
  ReadCharacters(text);
  BreakLines(style.Wrap ? box.x : std::numeric_limits<float>::infinity());
  // An empty text has a line but no character for the mark to replace.
  if (style.Ellipsis && !characters_.empty()) CutToFit(box);
  // BreakLines makes at least one line, which the maximum and back() rely on.
  size_ = {std::ranges::max(lines_, {}, &Line::Width).Width, lines_.back().Bottom};
}

void TextLayout::ReadCharacters(std::string_view text) {
  characters_.clear();
  openTags_.clear();
  Look look{style_.FontSize, style_.Bold, {}};
  while (!text.empty()) {
    if (style_.Tags && TakeTag(text, look)) continue;
    const char32_t code = TakeCharacter(text);
    // Dropping carriage returns makes "\r\n" a single line break.
    if (code != U'\r') Append(code == U'\t' ? U' ' : code, look);
  }
}

// Whatever is not a well-formed tag stays in the text, so that "a < b" shows as written.
bool TextLayout::TakeTag(std::string_view& text, Look& look) {
  if (text.front() != '<') return false;
  const std::size_t end = text.substr(0, kLongestTag).find('>');
  if (end == text.npos) return false;
  const std::string_view tag = text.substr(1, end - 1);

  if (tag.starts_with('/')) {
    // Tags must nest: in "<b><size=40>x</b>" the closing tag stays as text, because size is the
    // innermost open one.
    if (openTags_.empty() || openTags_.back().Name != tag.substr(1)) return false;
    look = openTags_.back().Before;
    openTags_.pop_back();
  } else {
    const std::string_view name = tag.substr(0, tag.find('='));
    // Strips the equals sign and optional quotes, so size="40" yields 40.
    const std::string_view value = Trim(tag.substr(name.size()), "=\"");
    const Look before = look;
    if (tag == "b") {
      look.Bold = true;
    } else if (const auto tint = Color::FromHex(value); name == "color" && tint) {
      look.Tint = tint;
    } else if (const auto size = TryParseNumber<int>(value); name == "size" && size > 0) {
      look.Size = static_cast<float>(*size);
    } else {
      return false;
    }
    // The name points into the caller's text, so it may be read only during this pass.
    openTags_.push_back({name, before});
  }
  text.remove_prefix(end + 1);
  return true;
}

void TextLayout::Append(char32_t code, const Look& look) {
  Character character{code, look};
  if (code != U'\n') {
    Font& font = Font::Get();
    character.Advance = font.Advance(code, look.Size, look.Bold);
    // Kerning belongs to the gap before a character; FindLineEnd ignores it at the start of a
    // line.
    if (!characters_.empty()) character.Kerning = font.Kerning(characters_.back().Code, code, look.Size, look.Bold);
  }
  characters_.push_back(character);
}

void TextLayout::BreakLines(float width) {
  lines_.clear();
  std::size_t begin = 0;
  // Runs once even for an empty text, which thus keeps the height of one line.
  do {
    const std::size_t end = FindLineEnd(begin, width);
    AddLine(begin, end);
    begin = end;
  } while (begin < characters_.size());
}

// Places the characters of the line on the way. Every line takes at least one, however narrow the box is.
std::size_t TextLayout::FindLineEnd(std::size_t begin, float width) {
  std::size_t lastBreak = begin;
  float pen = 0;
  for (std::size_t i = begin; i < characters_.size(); ++i) {
    Character& character = characters_[i];
    character.X = i == begin ? 0 : pen + character.Kerning;
    pen = character.X + character.Advance;
    if (character.Code == U'\n') return i + 1;
    if (i == begin) continue;
    if (MayBreakBetween(characters_[i - 1].Code, character.Code)) lastBreak = i;
    // Blanks may hang over the edge. With characters 10 wide and a width of 50, "ab cdef"
    // overflows at "e" and goes back to the break before "c". Without a break, the word is split
    // before the overflowing character. The next call places the remaining characters anew.
    if (pen > width + kTolerance && !IsBlank(character.Code)) return lastBreak > begin ? lastBreak : i;
  }
  return characters_.size();
}

void TextLayout::AddLine(std::size_t begin, std::size_t end) {
  float largest = begin == end ? style_.FontSize : 0;
  // Runs before the blanks are trimmed, so that a line holding just a line break still has a
  // height.
  for (std::size_t i = begin; i < end; ++i) largest = std::max(largest, characters_[i].Style.Size);
  while (end > begin && IsBlank(characters_[end - 1].Code)) --end;

  const LineMetrics metrics = Font::Get().Metrics(largest);
  // Extra spacing goes between lines only: at a height of 40 and a factor of 1.5, the next line
  // starts 20 below the previous bottom.
  const float top = lines_.empty() ? 0 : lines_.back().Bottom + metrics.Height() * (style_.LineSpacing - 1);
  const float width = end > begin ? characters_[end - 1].X + characters_[end - 1].Advance : 0;
  lines_.push_back({begin, end, width, top + metrics.Ascent, top + metrics.Height()});
}

void TextLayout::CutToFit(Vector2 box) {
  const std::size_t lineCount = lines_.size();
  while (lines_.size() > 1 && lines_.back().Bottom > box.y + kTolerance) lines_.pop_back();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // The last line left needs the mark even when it fits the width itself, since text after it
    // was dropped.
    const bool linesAreMissing = i + 1 == lines_.size() && lines_.size() < lineCount;
    if (linesAreMissing || lines_[i].Width > box.x + kTolerance) EndWithEllipsis(i, box.x);
  }
}

// The mark takes the place of the first character that is cut off, so the other lines keep their indices.
void TextLayout::EndWithEllipsis(std::size_t lineIndex, float width) {
  Line& line = lines_[lineIndex];
  const Look look = characters_[line.Begin].Style;
  const float advance = Font::Get().Advance(kEllipsis, look.Size, look.Bold);
  const auto penAt = [&](std::size_t index) {
    return index > line.Begin ? characters_[index - 1].X + characters_[index - 1].Advance : 0;
  };
  // Starts at the last character at most, so that there is one to overwrite, and leaves no blank
  // before the mark. With "abcdef" and the mark each 10 wide per character, a width of 45 gives
  // "abc…". The mark is set even where it alone is too wide.
  std::size_t cut = std::min(line.End, characters_.size() - 1);
  while (cut > line.Begin && (penAt(cut) + advance > width || IsBlank(characters_[cut - 1].Code))) --cut;
  characters_[cut] = {kEllipsis, look, 0, advance, penAt(cut)};
  line.End = cut + 1;
  line.Width = penAt(line.End);
}

std::u32string TextLayout::LineText(std::size_t line) const {
  std::u32string text;
  // The checked access throws for a line that does not exist, before the unchecked one is reached.
  for (std::size_t i = lines_.at(line).Begin; i < lines_[line].End; ++i) text += characters_[i].Code;
  return text;
}

float TextLayout::CaretOffset(std::size_t index) const {
  if (index < characters_.size()) return characters_[index].X;
  return characters_.empty() ? 0 : characters_.back().X + characters_.back().Advance;
}

std::size_t TextLayout::NearestCaret(float offset) const {
  // The middle of a character decides: for one from 0 to 10, an offset of 4 gives the caret before
  // it and 6 the one after. Past the last middle, the result is the character count.
  const auto endsAfter = [&](const Character& character) { return character.X + character.Advance / 2 > offset; };
  return static_cast<std::size_t>(std::ranges::find_if(characters_, endsAfter) - characters_.begin());
}

void TextLayout::Paint(Painter& painter, const Rect& box, float scale, Color color) const {
  PaintLines(painter, box, scale, color, true);
}

void TextLayout::PaintSilhouette(Painter& painter, const Rect& box, float scale, Color color) const {
  PaintLines(painter, box, scale, color, false);
}

void TextLayout::PaintLines(Painter& painter, const Rect& box, float scale, Color color, bool obeyTags) const {
  Font& font = Font::Get();
  const Vector2 share = LeadingShare(style_.Align);
  // With a share of 0.5, a text 40 high in a box from 0 to 100 has its top at 70.
  const float top = box.Max().y - (box.height - size_.y) * share.y;
  for (const Line& line : lines_) {
    // Snaps the start of the line alone, so that the spacing within it is not rounded.
    const Vector2 start = painter.Snap({box.x + (box.width - line.Width) * share.x, top - line.Baseline});
    for (std::size_t i = line.Begin; i < line.End; ++i) {
      const Character& character = characters_[i];
      const auto& [size, bold, tint] = character.Style;
      // Asks for the glyph in whole screen pixels: size 36 at a scale of 1.5 takes 54. Painting at
      // 1 / scale turns these back into units.
      const Glyph& glyph =
          font.GetGlyph(character.Code, std::max(1, static_cast<int>(std::lround(size * scale))), bold);
      const Color shade = obeyTags && tint ? tint->WithAlpha(tint->a * color.a) : color;
      painter.AddGlyph(glyph, start + Vector2(character.X, 0), 1 / scale, shade);
    }
  }
}

}  // namespace pulselane
