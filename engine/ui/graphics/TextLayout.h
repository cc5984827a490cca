#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Geometry.h"

namespace pulselane {

class Painter;

/// How a text is set.
struct TextStyle {
  float FontSize = 36;
  bool Bold = false;
  Alignment Align = Alignment::Center;
  float LineSpacing = 1;  ///< A factor on the distance between lines.
  bool Wrap = true;
  bool Ellipsis = false;  ///< What does not fit the box is cut off, and "…" marks the cut.
  bool Tags = false;      ///< <b>, <color=#rrggbb> and <size=40> change the style up to their closing tags.
};

/// A text broken into lines for a box. Arranging again reuses the memory of the last time.
class TextLayout {
 public:
  void Arrange(std::string_view text, const TextStyle& style, Vector2 box);

  /// The width of the longest line and the height of all lines.
  Vector2 Size() const { return size_; }
  std::size_t LineCount() const { return lines_.size(); }
  /// The characters that a line shows, without tags and without the blanks at which it was broken.
  std::u32string LineText(std::size_t line) const;
  /// How far from the start of the first line a caret before character `index` stands.
  float CaretOffset(std::size_t index) const;
  /// The index for which CaretOffset comes closest to `offset`.
  std::size_t NearestCaret(float offset) const;

  /// `scale` is the screen's pixels to a unit. Colour tags replace `color`, except for its alpha.
  void Paint(Painter& painter, const Rect& box, float scale, Color color) const;
  /// Paints in one colour whatever the tags say.
  void PaintSilhouette(Painter& painter, const Rect& box, float scale, Color color) const;

 private:
  struct Look {
    float Size = 0;
    bool Bold = false;
    std::optional<Color> Tint;
  };
  struct Character {
    char32_t Code = 0;
    Look Style;
    float Kerning = 0;
    float Advance = 0;
    float X = 0;  ///< From the start of its line.
  };
  struct Line {
    std::size_t Begin = 0;
    std::size_t End = 0;
    float Width = 0;
    float Baseline = 0;  ///< Down from the top of the text, as is Bottom.
    float Bottom = 0;
  };
  struct OpenTag {
    std::string_view Name;
    Look Before;
  };

  void ReadCharacters(std::string_view text);
  bool TakeTag(std::string_view& text, Look& look);
  void Append(char32_t code, const Look& look);
  void BreakLines(float width);
  std::size_t FindLineEnd(std::size_t begin, float width);
  void AddLine(std::size_t begin, std::size_t end);
  void CutToFit(Vector2 box);
  void EndWithEllipsis(std::size_t lineIndex, float width);
  void PaintLines(Painter& painter, const Rect& box, float scale, Color color, bool obeyTags) const;

  TextStyle style_;
  std::vector<Character> characters_;
  std::vector<Line> lines_;
  std::vector<OpenTag> openTags_;
  Vector2 size_;
};

}  // namespace pulselane
