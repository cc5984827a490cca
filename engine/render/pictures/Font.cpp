/*
 * Measures and rasterises characters with SDL_ttf and caches the results. Font picks a face for
 * each character, takes advances and kerning in ems from a copy of the font kept at one large
 * size, and scales them to the size asked for. Images come from a second copy that is resized for
 * each drawing, and are then trimmed to their ink and stored as textures. The caches are never
 * emptied, which is what lets GetGlyph return references.
 */
#include "engine/render/pictures/Font.h"

#include <algorithm>
#include <unordered_map>

#include <SDL_ttf.h>
#include <fmt/format.h>

#include "base/Error.h"
#include "base/Global.h"
#include "base/text/Utf8.h"
#include "engine/host/Application.h"
#include "engine/render/pictures/Surface.h"
#include "engine/render/pictures/Texture.h"

namespace pulselane {
namespace {

/// SDL_ttf measures in whole pixels, so everything is measured once at this size and scaled.
constexpr int kMeasuringSize = 2048;
/// How much wider, in ems, the strokes of a face without a bold cut are drawn in bold text.
constexpr float kEmboldening = 0.03f;

/// Keeps SDL_ttf running.
struct FontLibrary {
  FontLibrary() {
    if (TTF_Init() != 0) throw Error(fmt::format("Text cannot be drawn: {}", SDL_GetError()));
  }
  // A copy would call TTF_Quit once more than TTF_Init was called.
  FontLibrary(const FontLibrary&) = delete;
  ~FontLibrary() { TTF_Quit(); }
};

/// The coverage of one character, and where its pen stands in it.
struct Raster {
  int Width;
  int Height;
  std::vector<Color32> Pixels;
  glm::ivec2 Pen;

  // Zero outside the raster, so CutOut can read its margin and a smear can run past the left edge.
  int Coverage(int x, int y) const { return x >= 0 && x < Width && y >= 0 && y < Height ? Pixels[y * Width + x].a : 0; }

  /// The coverage when the character is dragged `smear` pixels to the right.
  std::uint8_t SmearedCoverage(int x, int y, float smear) const {
    // Adds the pixels to the left, the last one in part: a smear of 2.5 takes two whole and half
    // of a third. The sum is capped at full coverage.
    float coverage = Coverage(x, y);
    for (; smear > 0; --smear) coverage += Coverage(--x, y) * std::min(smear, 1.0f);
    return std::min(coverage, 255.0f);
  }
};

/// One font file, opened when it is first needed. Measures are in ems.
class Face {
 public:
  explicit Face(const char* file) : file_(Application::ContentFolder() / "fonts" / file) {}

  bool Has(char32_t character) { return TTF_GlyphIsProvided32(Measurer(), character); }
  // SDL_ttf gives the descent as a negative number below the baseline, hence the sign.
  LineMetrics Metrics() { return {ToEms(TTF_FontAscent(Measurer())), ToEms(-TTF_FontDescent(Measurer()))}; }

  float Advance(char32_t character) {
    int advance = 0;
    TTF_GlyphMetrics32(Measurer(), character, nullptr, nullptr, nullptr, nullptr, &advance);
    return ToEms(advance);
  }

  // SDL_ttf's own query reads only the old kerning table, which few fonts still have; shaping the pair reads them all.
  float Kerning(char32_t left, char32_t right) {
    // The bars give both strings the same outer edges, so a letter's overhang does not enter the
    // difference. If the pair between bars is 1.70 ems wide, the bars alone 0.50 and the advances
    // 0.65 and 0.63, the kerning is -0.08.
    std::string pair = "|";
    AppendCharacter(pair, left);
    AppendCharacter(pair, right);
    return ShapedWidth(pair + "|") - ShapedWidth("||") - Advance(left) - Advance(right);
  }

  Raster Draw(char32_t character, int pixelSize) {
    // Drawing changes the size of the font, so it has its own copy; resizing the measurer would
    // spoil every later measure.
    if (!rasteriser_) rasteriser_ = Open();
    TTF_Font* font = rasteriser_.get();
    TTF_SetFontSize(font, pixelSize);
    int left = 0, right = 0, top = 0;
    TTF_GlyphMetrics32(font, character, &left, &right, nullptr, &top, nullptr);
    if (right <= left) return {};
    const Surface drawn(TTF_RenderGlyph32_Blended(font, character, {255, 255, 255, 255}));
    // The pen is counted from the left and bottom edges. A glyph that starts 3 pixels left of its
    // pen has the pen at x 3; a height of 40 with an ascent of 30 puts the baseline at y 10.
    const glm::ivec2 pen(std::max(-left, 0), drawn.Height() - std::max(TTF_FontAscent(font), top));
    return {drawn.Width(), drawn.Height(), drawn.Pixels(), pen};
  }

 private:
  using Owner = std::unique_ptr<TTF_Font, decltype([](TTF_Font* font) { TTF_CloseFont(font); })>;

  static float ToEms(int measure) { return static_cast<float>(measure) / kMeasuringSize; }

  Owner Open() const {
    Owner font(TTF_OpenFont(file_.c_str(), kMeasuringSize));
    if (!font) throw IoError(fmt::format("Cannot open the font {}: {}", file_.string(), SDL_GetError()));
    TTF_SetFontHinting(font.get(), TTF_HINTING_NONE);
    return font;
  }

  TTF_Font* Measurer() {
    if (!measurer_) measurer_ = Open();
    return measurer_.get();
  }

  float ShapedWidth(const std::string& text) {
    int width = 0;
    TTF_SizeUTF8(Measurer(), text.c_str(), &width, nullptr);
    return ToEms(width);
  }

  std::filesystem::path file_;
  Owner measurer_;
  Owner rasteriser_;
};

/// A glyph with the image that it points to.
struct OwnedGlyph {
  // View points into Image. Moving the struct keeps that pointer valid, because the texture itself
  // stays where it is.
  Glyph View;
  std::unique_ptr<Texture> Image;
};

/// Cuts the ink out, leaving a clear pixel around it so that its edges stay smooth wherever it is drawn.
OwnedGlyph CutOut(const Raster& raster, float smear, float magnification) {
  // The bounds start inverted, so a raster without ink leaves `high` at -1 and yields a glyph with
  // no image.
  glm::ivec2 low(raster.Width, raster.Height), high(-1);
  for (int y = 0; y < raster.Height; ++y) {
    for (int x = 0; x < raster.Width; ++x) {
      if (raster.Coverage(x, y) == 0) continue;
      low = glm::min(low, {x, y});
      high = glm::max(high, {x, y});
    }
  }
  if (high.x < 0) return {};
  low -= 1;
  // From here `high` is exclusive: one for that, one for the clear pixel, and room for the smear.
  // Ink in columns 5 to 9 with a smear of 1.5 gives columns 4 to 12.
  high += glm::ivec2(2 + std::ceil(smear), 2);

  std::vector<Color32> pixels;
  for (int y = low.y; y < high.y; ++y) {
    for (int x = low.x; x < high.x; ++x) pixels.push_back({255, 255, 255, raster.SmearedCoverage(x, y, smear)});
  }
  OwnedGlyph glyph{{}, std::make_unique<Texture>(high.x - low.x, high.y - low.y, std::move(pixels))};
  const Vector2 corner = Vector2(low - raster.Pen) * magnification;
  const Vector2 size = glyph.Image->Size() * magnification;
  glyph.View = {glyph.Image.get(), {corner.x, corner.y, size.x, size.y}};
  return glyph;
}

// Bold takes the lowest bit, `other` the next 32 and the character the bits above, so different
// inputs cannot share a key.
std::uint64_t CacheKey(char32_t character, std::uint32_t other, bool bold) {
  return std::uint64_t{character} << 33 | std::uint64_t{other} << 1 | bold;
}

// References to the values of an unordered_map survive rehashing, so the result stays valid as the
// cache grows. If `compute` throws, nothing is stored.
template <class Value, class Compute>
const Value& Remembered(std::unordered_map<std::uint64_t, Value>& cache, std::uint64_t key, Compute compute) {
  const auto found = cache.find(key);
  return found != cache.end() ? found->second : cache.emplace(key, compute()).first->second;
}

}  // namespace

struct Font::Faces {
  // The order of these members matters: the library must start before a font is opened and quit
  // after the faces have closed theirs, and Line reads Regular.
  FontLibrary Library;
  Face Regular{"Quicksand-Medium.ttf"};
  Face Bold{"Quicksand-Bold.ttf"};
  Face Fallback{"wqy-microhei.ttc"};
  LineMetrics Line = Regular.Metrics();

  std::unordered_map<std::uint64_t, float> Advances;
  std::unordered_map<std::uint64_t, float> Kernings;
  std::unordered_map<std::uint64_t, OwnedGlyph> Glyphs;

  Face& For(char32_t character, bool bold) {
    Face& own = bold ? Bold : Regular;
    // The fallback is returned without asking whether it has the character.
    return own.Has(character) ? own : Fallback;
  }
};

Font::Font() : faces_(std::make_unique<Faces>()) {}

Font::~Font() = default;

Font& Font::Get() { return Global<Font>::Get(); }

const Glyph& Font::GetGlyph(char32_t character, int pixelSize, bool bold) {
  const auto draw = [&] {
    Face& face = faces_->For(character, bold);
    // Size 512 is drawn at 256 and magnified by 2. The cache key holds the size asked for, since
    // the quad and the advance depend on it.
    const int rasterSize = std::clamp(pixelSize, 1, kMaxRasterSize);
    // Only the fallback needs its bold imitated; at 256 pixels the smear is 7.68.
    const float smear = bold && &face == &faces_->Fallback ? kEmboldening * rasterSize : 0;
    OwnedGlyph glyph = CutOut(face.Draw(character, rasterSize), smear, static_cast<float>(pixelSize) / rasterSize);
    glyph.View.Advance = Advance(character, pixelSize, bold);
    return glyph;
  };
  return Remembered(faces_->Glyphs, CacheKey(character, pixelSize, bold), draw).View;
}

float Font::Advance(char32_t character, float pixelSize, bool bold) {
  const auto measure = [&] { return faces_->For(character, bold).Advance(character); };
  // Cached in ems under size 0, so one entry serves every size.
  return pixelSize * Remembered(faces_->Advances, CacheKey(character, 0, bold), measure);
}

float Font::Kerning(char32_t left, char32_t right, float pixelSize, bool bold) {
  const auto measure = [&] {
    Face& face = bold ? faces_->Bold : faces_->Regular;
    // Pairs with a space, a control character or a character that the face lacks get no kerning,
    // as the latter are drawn from the fallback.
    const auto isKerned = [&](char32_t character) { return character > U' ' && face.Has(character); };
    return isKerned(left) && isKerned(right) ? face.Kerning(left, right) : 0.0f;
  };
  return pixelSize * Remembered(faces_->Kernings, CacheKey(left, right, bold), measure);
}

LineMetrics Font::Metrics(float pixelSize) const {
  // Taken from the regular face, so bold and fallback text keep the same line height.
  return {faces_->Line.Ascent * pixelSize, faces_->Line.Descent * pixelSize};
}

}  // namespace pulselane
