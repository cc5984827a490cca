#pragma once

#include <memory>

#include "base/math/Math.h"

namespace pulselane {

class Texture;

/// One character at one size, in pixels.
struct Glyph {
  const Texture* Image = nullptr;  ///< White, to be tinted and drawn whole. Null for a blank.
  Rect Quad;                       ///< Where the image goes, from the pen on the baseline; y is up.
  float Advance = 0;
};

/// The vertical measures of a line of text, in pixels.
struct LineMetrics {
  float Ascent = 0;   ///< From the baseline up to the top of the line.
  float Descent = 0;  ///< From the baseline down to the bottom of the line; positive.
  float Height() const { return Ascent + Descent; }
};

/// The engine's typeface, with a fallback for Chinese. It needs no graphics device. Main thread only.
///
/// Ask for the size that the text has on the screen. Advances, kerning and line metrics are exactly proportional to
/// it, so text wraps alike at every scale.
class Font {
 public:
  /// Larger glyphs are magnified from this size.
  static constexpr int kMaxRasterSize = 256;

  Font();
  ~Font();
  static Font& Get();

  /// The glyph and its image live as long as the font.
  const Glyph& GetGlyph(char32_t character, int pixelSize, bool bold = false);
  /// The glyph's advance alone, which draws no image.
  float Advance(char32_t character, float pixelSize, bool bold = false);
  /// What to add to the pen between two characters.
  float Kerning(char32_t left, char32_t right, float pixelSize, bool bold = false);
  LineMetrics Metrics(float pixelSize) const;

 private:
  struct Faces;
  std::unique_ptr<Faces> faces_;
};

}  // namespace pulselane
