/*
 * Brings any SDL surface to one RGBA layout on construction, so that its pixels can be read as
 * Color32.
 */
#include "engine/render/pictures/Surface.h"

#include <algorithm>

#include <SDL.h>
#include <fmt/format.h>

#include "base/Error.h"

namespace pulselane {

Surface::Surface(SDL_Surface* surface) : surface_(surface, SDL_FreeSurface) {
  if (surface_ && surface_->format->format != SDL_PIXELFORMAT_RGBA32) {
    // The old surface is freed only after the conversion has read it. A failed conversion leaves
    // null, which the next check reports.
    surface_.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
  }
  if (!surface_) throw FormatError(fmt::format("The picture cannot be read: {}", SDL_GetError()));
}

int Surface::Width() const { return surface_->w; }

int Surface::Height() const { return surface_->h; }

std::vector<Color32> Surface::Pixels() const {
  std::vector<Color32> pixels;
  pixels.reserve(Width() * Height());
  for (int y = Height() - 1; y >= 0; --y) {
    // Rows are stepped by pitch, as SDL may pad them beyond their pixels.
    const auto* row =
        reinterpret_cast<const Color32*>(static_cast<const char*>(surface_->pixels) + y * surface_->pitch);
    pixels.insert(pixels.end(), row, row + Width());
  }
  return pixels;
}

}  // namespace pulselane
