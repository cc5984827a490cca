/*
 * Decodes picture files into bottom-up pixel arrays, and serves or saves those pixels later.
 * Decoding checks the size in the header before SDL_image sees the data, then copies the pixels
 * out of a temporary surface. Every reader goes through one accessor, which fetches the pixels
 * back from the graphics device when the local copy is gone.
 */
#include "engine/render/pictures/Texture.h"

#include <mutex>

#include <SDL_image.h>
#include <fmt/format.h>

#include "base/Error.h"
#include "base/reflection/TypeBuilder.h"
#include "engine/host/Application.h"
#include "engine/render/gl/TextureStore.h"
#include "engine/render/pictures/PictureHeader.h"
#include "engine/render/pictures/Surface.h"

namespace pulselane {
namespace {

// The test asks what fits, not what fails, so a NaN side is refused as well. So is an SVG side of
// 0.5.
void CheckSize(Vector2 size) {
  const auto fits = [](float side) { return side >= 1 && side <= Texture::kMaxSide; };
  if (fits(size.x) && fits(size.y)) return;
  throw FormatError(fmt::format("A picture of {} x {} pixels is refused: each side must be from 1 to {}.", size.x,
                                size.y, Texture::kMaxSide));
}

/// SDL keeps an error text for each thread, and frees it only for the threads that it started itself.
struct SdlThreadState {
  ~SdlThreadState() { SDL_TLSCleanup(); }
};

// SDL_image sets each codec up on its first use, without a lock.
void PrepareCodecs() {
  // Constructed once on each thread that comes here, so that its destructor runs when that thread
  // ends.
  thread_local const SdlThreadState threadState;
  static std::once_flag prepared;
  std::call_once(prepared, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

}  // namespace

Texture::Texture(int width, int height, std::vector<Color32> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
  // Widening before the multiplication keeps large sides from overflowing int. The tests for sides
  // below 1 come first, so no negative width is ever widened.
  if (width < 1 || height < 1 || pixels_.size() != static_cast<std::size_t>(width) * height) {
    throw ArgumentError(fmt::format("{} pixels do not make a texture of {} x {}.", pixels_.size(), width, height));
  }
}

Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::Decode(std::string_view bytes) {
  const PictureHeader header = PictureHeader::Read(bytes);
  CheckSize(header.Size);
  PrepareCodecs();
  // Naming the format makes SDL_image use the decoder for which the size was checked. SDL_TRUE has
  // it close the stream, even on failure.
  const Surface picture(IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), bytes.size()), SDL_TRUE, header.Format));
  return std::make_shared<Texture>(picture.Width(), picture.Height(), picture.Pixels());
}

void Texture::Describe(TypeBuilder<Texture>& type) {
  const auto decode = [](ByteSpan content) -> std::shared_ptr<Asset> { return Decode(AsText(content)); };
  type.Base<Asset>().Attribute(AssetFormat({".svg", ".png", ".jpg"}, decode, kMaxPictureSize));
}

std::span<const Color32> Texture::Pixels() const {
  // The constructor refuses a texture without pixels, so an empty array can only mean that they
  // were given up. What is read back stays here for later calls.
  if (pixels_.empty()) {
    if (!Application::Get().IsMainThread()) {
      throw InvalidOperationError(
          "The pixels of a picture that only the graphics device holds are read on the main thread.");
    }
    pixels_ = TextureStore::ReadBack(*this);
  }
  return pixels_;
}

Color32 Texture::GetPixel(int x, int y) const {
  if (x < 0 || x >= width_ || y < 0 || y >= height_) {
    throw ArgumentOutOfRangeError(fmt::format("({}, {}) is outside a texture of {} x {}.", x, y, width_, height_));
  }
  return Pixels()[y * width_ + x];
}

void Texture::SavePng(const std::filesystem::path& file) const {
  std::vector<Color32> fromTop;
  for (int y = height_ - 1; y >= 0; --y) {
    const auto row = Pixels().subspan(y * width_, width_);
    fromTop.insert(fromTop.end(), row.begin(), row.end());
  }
  PrepareCodecs();
  // The surface borrows this memory instead of copying it, so fromTop must outlive it; being
  // declared earlier, it is destroyed later.
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(fromTop.data(), width_, height_, 32,
                                                            width_ * sizeof(Color32), SDL_PIXELFORMAT_RGBA32);
  // Throws on null before the save. The format is RGBA32 already, so no conversion replaces the
  // surface and the raw pointer stays valid.
  const Surface owner(picture);
  if (IMG_SavePNG(picture, file.c_str()) != 0) {
    throw IoError(fmt::format("Cannot write {}: {}", file.string(), SDL_GetError()));
  }
}

}  // namespace pulselane
