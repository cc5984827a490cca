/*
 * Builds an SVG picture as text and has SDL_image turn it into a PNG. WriteCover gets the text
 * from CoverSvg, which makes one Painter, hands it to the drawing function for the design's motif
 * and then closes the document. Small helpers turn shapes into path strings, and Painter appends
 * each as an element, so what is drawn later lies on top. The sky and the motif share one set of
 * dice, so the order of the random draws shapes the picture too.
 */
#include "tools/content/song/Cover.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <random>

#include <SDL_image.h>
#include <fmt/format.h>
#include <glm/glm.hpp>

#include "base/Error.h"

namespace pulselane {
namespace {

constexpr int kSize = 256;
constexpr float kMiddle = kSize / 2.0f;
constexpr float kTurn = 2 * std::numbers::pi_v<float>;
constexpr std::string_view kNight = "#0a0720";
constexpr std::string_view kBlend = "url(#blend)";

using Point = glm::vec2;

// SVG's y axis points down, so a positive angle turns clockwise on the picture and a negative one
// points up.
Point Polar(float angle, float radius) { return radius * Point(std::cos(angle), std::sin(angle)); }

/// A path through `curve` from 0 to 1 in straight pieces.
std::string Trace(int pieces, const std::function<Point(float)>& curve) {
  std::string path;
  for (int i = 0; i <= pieces; ++i) {
    const Point point = curve(static_cast<float>(i) / pieces);
    path += fmt::format("{}{:.2f} {:.2f}", i == 0 ? 'M' : 'L', point.x, point.y);
  }
  return path;
}

std::string Line(Point from, Point to) {
  return Trace(1, [&](float t) { return glm::mix(from, to, t); });
}

std::string Polygon(Point centre, float radius, int corners, float angle = 0) {
  // The last point repeats the first and the Z then joins them, so that a stroke has no loose ends
  // there.
  return Trace(corners, [&](float t) { return centre + Polar(angle + t * kTurn, radius); }) + 'Z';
}

std::string Circle(Point centre, float radius) { return Polygon(centre, radius, radius < 4 ? 12 : 96); }

std::string Box(float x, float y, float width, float height) {
  return fmt::format("M{} {}h{}v{}h{}Z", x, y, width, height, -width);
}

/// An SVG picture in the making, which starts as a night sky lit by the design's colours.
class Painter {
 public:
  // The seed depends on the motif alone, so two designs with the same motif get the same stars and
  // shapes and differ only in colour.
  explicit Painter(const CoverDesign& design)
      : Primary(design.Primary), Secondary(design.Secondary), dice_(static_cast<unsigned>(design.Motif) + 77) {
    // Both gradients use picture coordinates, so a shape's colour depends on where it lies. Units
    // relative to the shape would fail for an upright or level line, whose bounding box has no
    // area. The blend runs from Secondary at y = 50 to Primary at y = 190.
    svg_ = fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{0}"><defs>
      <linearGradient id="blend" gradientUnits="userSpaceOnUse" x1="0" y1="50" x2="0" y2="190">
        <stop offset="0" stop-color="{2}"/><stop offset="1" stop-color="{1}"/></linearGradient>
      <radialGradient id="haze" gradientUnits="userSpaceOnUse" cx="128" cy="128" r="170">
        <stop offset="0" stop-color="{1}" stop-opacity="0.5"/><stop offset="0.55" stop-color="{1}" stop-opacity="0.14"/>
        <stop offset="1" stop-color="{1}" stop-opacity="0"/></radialGradient></defs>)",
                       kSize, Primary, Secondary);
    Fill(Box(0, 0, kSize, kSize), kNight);
    Fill(Box(0, 0, kSize, kSize), "url(#haze)");
    for (int star = 0; star < 70; ++star) {
      const Point at{Random(0, kSize), Random(0, kSize)};
      const float brightness = Random(0.2f, 0.9f);
      Fill(Circle(at, 0.3f + brightness), "#ffffff", brightness);
    }
  }

  void Fill(std::string_view path, std::string_view paint, float opacity = 1) {
    svg_ += fmt::format(R"(<path d="{}" fill="{}" opacity="{}"/>)", path, paint, opacity);
  }

  void Stroke(std::string_view path, std::string_view paint, float width, float opacity = 1) {
    svg_ += fmt::format(R"(<path d="{}" fill="none" stroke="{}" stroke-width="{}" opacity="{}" )"
                        R"(stroke-linecap="round" stroke-linejoin="round"/>)",
                        path, paint, width, opacity);
  }

  /// The rasteriser has no blur, so a glow is a stack of faint, ever wider strokes.
  void Glow(std::string_view path, std::string_view paint, float reach, float opacity = 1) {
    // The widths grow from about a tenth of `reach` to twice `reach`, and half a stroke lies on
    // each side, so the glow ends `reach` away from the path. Next to the path all eight overlap:
    // 1 - 0.945^8 gives an opacity of about 0.36.
    for (int ring = 1; ring <= 8; ++ring) Stroke(path, paint, reach * ring * (ring + 4) / 48, 0.055f * opacity);
  }

  /// A neon tube: a glow, the coloured glass and a white-hot core.
  void Neon(std::string_view path, std::string_view paint, float width, float opacity = 1) {
    // The order runs from wide to narrow, or the coloured glass would hide the core. A width of 3
    // gives a glow with a reach of 10.5 and a core 1 wide.
    Glow(path, paint, 3 + 2.5f * width, opacity);
    Stroke(path, paint, width, opacity);
    Stroke(path, "#ffffff", width / 3, 0.7f * opacity);
  }

  // Takes one of 1000 even steps, from `from` up to but not including `to`. An extra call changes
  // everything random that is drawn after it.
  float Random(float from, float to) { return from + (to - from) * (dice_() % 1000) / 1000; }

  std::string Finish() const { return svg_ + "</svg>"; }

  const std::string Primary;
  const std::string Secondary;

 private:
  std::minstd_rand dice_;
  std::string svg_;
};

void DrawDisc(Painter& painter, Point centre, float radius) {
  painter.Glow(Circle(centre, radius), kBlend, radius * 0.4f);
  painter.Fill(Circle(centre, radius), kBlend);
}

void DrawFloor(Painter& painter, float horizon) {
  // The floor hides whatever was drawn below the horizon, so callers draw it after the scenery.
  // The box runs past the lower edge, where it is cut off.
  painter.Fill(Box(0, horizon, kSize, kSize), kNight);
  for (int i = -9; i <= 9; ++i) {
    painter.Stroke(Line({kMiddle + i * 15, horizon}, {kMiddle + i * 62, kSize}), painter.Primary, 1.2f, 0.7f);
  }
  // Each drop is 1.7 times the last, which suggests distance. From a horizon of 176 they are 5,
  // 8.5, 14.5, 24.6, 41.8 and 71; the next, about 121, would leave the picture.
  for (float drop = 5; horizon + drop < kSize; drop *= 1.7f) {
    painter.Stroke(Line({0, horizon + drop}, {kSize, horizon + drop}), painter.Primary, 1.2f, 0.7f);
  }
  painter.Neon(Line({0, horizon}, {kSize, horizon}), painter.Primary, 2.5f);
}

void DrawSunrise(Painter& painter) {
  const Point sun(kMiddle, 138);
  for (int ray = 1; ray < 14; ++ray) {
    const float angle = -ray * kTurn / 28;
    painter.Neon(Line(sun + Polar(angle, 82), sun + Polar(angle, ray % 2 ? 112 : 98)), kBlend, 2.5f);
  }
  DrawDisc(painter, sun, 66);
  // The ridge starts and ends 9 outside the picture, further than its glow of 6.75 reaches, so its
  // upright sides stay unseen. Its base at 176 is the floor's horizon.
  const std::string ridge =
      "M-9 176L-9 150L26 122L52 152L70 140L110 176L150 176L186 146L200 156L232 118L265 154L265 176Z";
  painter.Fill(ridge, kNight);
  painter.Neon(ridge, painter.Primary, 1.5f);
  DrawFloor(painter, 176);
}

void DrawRings(Painter& painter) {
  for (int ring = 0; ring < 6; ++ring) {
    const float start = ring * 2.2f;
    const auto arc = [&](float t) { return kMiddle + Polar(start + t * kTurn * 0.76f, 40 + ring * 14.5f); };
    painter.Neon(Trace(72, arc), ring % 2 ? painter.Primary : painter.Secondary, 6 - ring * 0.8f);
  }
  DrawDisc(painter, Point(kMiddle), 24);
  painter.Fill(Circle(Point(kMiddle), 5), kNight);
}

void DrawWaves(Painter& painter) {
  DrawDisc(painter, {168, 74}, 36);
  for (int wave = 0; wave < 6; ++wave) {
    const std::string crest = Trace(80, [&](float t) {
      const float swell = std::sin(t * (11 - wave) + wave * 1.9f) + 0.3f * std::sin(t * 17 + wave);
      return Point(t * 276 - 10, 116 + wave * 23 + (6 + wave * 1.6f) * swell);
    });
    // The crest is closed below the picture only for the fill, so the neon follows the wave alone.
    // At an opacity of 0.8 the fill lets the waves behind show through faintly.
    painter.Fill(crest + "V266H-10Z", kNight, 0.8f);
    painter.Neon(crest, wave % 2 ? painter.Secondary : painter.Primary, 1.8f + wave * 0.5f);
  }
}

void DrawSkyline(Painter& painter) {
  constexpr float kStreet = 186;
  painter.Neon(Circle({kMiddle, 104}, 74), kBlend, 5);
  for (float x = -6; x < kSize; x += 27) {
    const float height = painter.Random(30, 70) + 62 * std::exp(-std::pow((x - 115) / 48, 2.0f));
    painter.Fill(Box(x, kStreet - height, 23, height), kNight);
    painter.Neon(Box(x, kStreet - height, 23, height), painter.Secondary, 1.1f, 0.85f);
    for (float y = kStreet - height + 7; y < kStreet - 6; y += 9) {
      for (const float inset : {5.0f, 14.0f}) {
        // The dice are thrown for dark windows too, so the number of rows in a tower affects the
        // heights of the towers after it.
        if (painter.Random(0, 1) < 0.5f) painter.Fill(Box(x + inset, y, 4, 3), "#ffe9a8", 0.9f);
      }
    }
  }
  DrawFloor(painter, kStreet);
}

void DrawHeart(Painter& painter) {
  constexpr std::string_view kRows[] = {" ###   ### ", "#oo## #####", "#o#########", "###########", " ######### ",
                                        "  #######  ", "   #####   ", "    ###    ", "     #     "};
  constexpr float kCell = 16;
  std::string body;
  std::string shine;
  for (std::size_t row = 0; row < std::size(kRows); ++row) {
    for (std::size_t column = 0; column < kRows[row].size(); ++column) {
      if (kRows[row][column] == ' ') continue;
      (kRows[row][column] == 'o' ? shine : body) += Box(41 + column * kCell, 44 + row * kCell, kCell - 2, kCell - 2);
    }
  }
  painter.Glow(body, painter.Primary, 12, 0.8f);
  painter.Fill(body, painter.Primary);
  painter.Fill(shine, "#ffffff");
  painter.Neon("M-4 222H52V204H76V234H100V212H156V234H180V204H204V222H260", painter.Secondary, 3.5f);
}

void DrawPlanet(Painter& painter) {
  const auto drawRings = [&](float from) {
    for (const float radius : {88.0f, 101.0f, 112.0f}) {
      const auto half = [&](float t) {
        const Point flat = Polar((from + t / 2) * kTurn, radius);
        return kMiddle + Point(flat.x * 0.93f + flat.y * 0.1f, flat.y * 0.26f - flat.x * 0.37f);
      };
      painter.Neon(Trace(48, half), painter.Secondary, (124 - radius) / 9);
    }
  };
  // The half from 0.5 to 1 turn is the far side of the rings, so it must be drawn before the
  // planet, which covers it. The near half follows on top.
  drawRings(0.5f);
  DrawDisc(painter, Point(kMiddle), 60);
  drawRings(0);
  DrawDisc(painter, {52, 52}, 11);
  DrawDisc(painter, {206, 204}, 7);
}

void DrawTunnel(Painter& painter) {
  float radius = 190;
  for (int gate = 0; gate < 12; ++gate, radius *= 0.78f) {
    const std::string hexagon = Polygon(Point(kMiddle), radius, 6, gate * 0.13f);
    // Gates go from the outside in, and each darkens what it encloses by a quarter. In the other
    // order the later gates would dim the inner ones.
    painter.Fill(hexagon, kNight, 0.25f);
    painter.Neon(hexagon, gate % 2 ? painter.Secondary : painter.Primary, 0.6f + radius / 34, 1 - gate * 0.04f);
  }
  const std::string bolt = "M142 78L100 136H124L114 178L156 118H132Z";
  painter.Fill(bolt, "#ffffff");
  painter.Neon(bolt, painter.Primary, 3);
}

void DrawBurst(Painter& painter) {
  constexpr int kRays = 40;
  for (int ray = 0; ray < kRays; ++ray) {
    const float angle = ray * kTurn / kRays;
    const float from = painter.Random(58, 92);
    const float to = from + painter.Random(14, 70);
    painter.Neon(Line(kMiddle + Polar(angle, from), kMiddle + Polar(angle, to)),
                 ray % 3 ? painter.Secondary : painter.Primary, 2);
  }
  painter.Neon(Circle(Point(kMiddle), 46), painter.Secondary, 3);
  const std::string flare = Trace(96, [](float t) {
    const Point round = Polar(t * kTurn, 1);
    // The power of 4.5 pulls the circle in between the axes: the tips stay at 92, while at 45
    // degrees each coordinate shrinks to about 19. A fractional power needs a base that is not
    // negative, so the sign is taken off first and put back afterwards.
    return kMiddle + 92.0f * glm::sign(round) * glm::pow(glm::abs(round), Point(4.5f));
  });
  painter.Glow(flare, painter.Primary, 20, 1.5f);
  painter.Fill(flare, "#ffffff");
  painter.Stroke(flare, painter.Primary, 2);
}

std::string CoverSvg(const CoverDesign& design) {
  Painter painter(design);
  switch (design.Motif) {
    case CoverMotif::Sunrise: DrawSunrise(painter); break;
    case CoverMotif::Rings: DrawRings(painter); break;
    case CoverMotif::Waves: DrawWaves(painter); break;
    case CoverMotif::Skyline: DrawSkyline(painter); break;
    case CoverMotif::Heart: DrawHeart(painter); break;
    case CoverMotif::Planet: DrawPlanet(painter); break;
    case CoverMotif::Tunnel: DrawTunnel(painter); break;
    case CoverMotif::Burst: DrawBurst(painter); break;
  }
  return painter.Finish();
}

}  // namespace

void WriteCover(const std::filesystem::path& file, const CoverDesign& design) {
  const std::string svg = CoverSvg(design);
  // The stream only points into `svg`, so the text must live until loading is done. The 1 has
  // SDL_image close the stream itself, even when loading fails.
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> picture(
      IMG_LoadTyped_RW(SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size())), 1, "SVG"), SDL_FreeSurface);
  if (!picture || IMG_SavePNG(picture.get(), file.c_str()) != 0) {
    throw IoError(fmt::format("{}: {}", file.string(), IMG_GetError()));
  }
}

}  // namespace pulselane
