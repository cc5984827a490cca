#include "engine/render/gl/TextureStore.h"

#include <algorithm>
#include <utility>

#include <GLES3/gl3.h>

#include "base/Error.h"
#include "engine/render/pictures/Texture.h"

namespace pulselane {

/// What a store knows about one texture. The texture owns it, so the store learns of its end on whatever thread.
struct TextureResidence {
  std::shared_ptr<const bool> Store;
  int AtlasGeneration = 0;
  TexturePlace InAtlas;
  GLuint Alone = 0;
  bool HasMipmaps = false;
  std::optional<int> OverflowedGeneration;
  bool StaysOutOfAtlas = false;
};

namespace {

constexpr int kFirstAtlasSide = 1024;
constexpr int kLargestAtlasSide = 2048;
constexpr int kShelfStep = 8;

/// A tall picture would open a shelf that stays mostly empty, and is worth a draw call of its own anyway.
bool IsSmall(const Texture& texture) { return texture.Width() <= kFirstAtlasSide / 2 && texture.Height() <= 200; }

std::uint8_t Scaled(std::uint8_t channel, std::uint8_t alpha) {
  return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

/// The inverse of `Scaled` wherever that has one: always for opaque texels, and to within rounding for translucent.
std::uint8_t Unscaled(std::uint8_t channel, std::uint8_t alpha) {
  return static_cast<std::uint8_t>(std::min(255, (channel * 255 + alpha / 2) / alpha));
}

/// With `margin` copies of its edge around it.
std::vector<Color32> Premultiplied(const Texture& texture, int margin) {
  std::vector<Color32> pixels;
  pixels.reserve((texture.Width() + 2 * margin) * (texture.Height() + 2 * margin));
  for (int y = -margin; y < texture.Height() + margin; ++y) {
    const auto row = texture.Pixels().subspan(std::clamp(y, 0, texture.Height() - 1) * texture.Width());
    for (int x = -margin; x < texture.Width() + margin; ++x) {
      const Color32 pixel = row[std::clamp(x, 0, texture.Width() - 1)];
      pixels.push_back({Scaled(pixel.r, pixel.a), Scaled(pixel.g, pixel.a), Scaled(pixel.b, pixel.a), pixel.a});
    }
  }
  return pixels;
}

GLuint CreateTexture(int width, int height, const Color32* pixels) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return name;
}

}  // namespace

TextureStore::TextureStore() : atlasSide_(kFirstAtlasSide) {}

// Nothing takes a large texture into an atlas, so the device's copy is the only one that is ever needed again. It is
// premultiplied where it lies, so that the picture is never held twice.
GLuint TextureStore::MoveToDevice(const Texture& texture) {
  texture.Pixels();  // should only a store that is gone have held them
  std::vector<Color32> pixels = std::exchange(texture.pixels_, {});
  for (Color32& pixel : pixels)
    pixel = {Scaled(pixel.r, pixel.a), Scaled(pixel.g, pixel.a), Scaled(pixel.b, pixel.a), pixel.a};
  return CreateTexture(texture.Width(), texture.Height(), pixels.data());
}

TextureStore::~TextureStore() { *identity_ = false; }

std::vector<Color32> TextureStore::ReadBack(const Texture& texture) {
  const auto& residence = texture.residence_;
  if (!residence || residence->Alone == 0 || !*residence->Store) {
    throw InvalidOperationError("The pixels of the picture went with the graphics device that held them.");
  }
  GLint drawing = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawing);
  GLuint reading = 0;
  glGenFramebuffers(1, &reading);
  glBindFramebuffer(GL_FRAMEBUFFER, reading);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, residence->Alone, 0);
  std::vector<Color32> pixels(static_cast<std::size_t>(texture.Width()) * texture.Height());
  glReadPixels(0, 0, texture.Width(), texture.Height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, drawing);
  glDeleteFramebuffers(1, &reading);
  for (Color32& pixel : pixels) {
    if (pixel.a == 0) continue;
    pixel = {Unscaled(pixel.r, pixel.a), Unscaled(pixel.g, pixel.a), Unscaled(pixel.b, pixel.a), pixel.a};
  }
  return pixels;
}

void TextureStore::BeginFrame() {
  std::erase_if(uploads_, [](const Upload& upload) {
    const bool gone = upload.Owner.expired();
    if (gone) glDeleteTextures(1, &upload.Name);
    return gone;
  });
  if (std::exchange(atlasIsFull_, false)) StartAtlasAfresh();
}

void TextureStore::StartAtlasAfresh() {
  shelves_.clear();
  ++atlasGeneration_;
  if (std::exchange(atlasSide_, kLargestAtlasSide) == kLargestAtlasSide) return;
  glDeleteTextures(1, &atlas_);
  atlas_ = 0;
}

TexturePlace TextureStore::Place(const Texture& texture) {
  TextureResidence& residence = ResidenceOf(texture);
  if (residence.AtlasGeneration == atlasGeneration_) return residence.InAtlas;
  if (!IsSmall(texture) || residence.StaysOutOfAtlas) return PlaceAlone(texture, false);

  residence.InAtlas = AddToAtlas(texture);
  if (residence.InAtlas.Name == 0) {
    // What fits no fresh atlas either stays out, or a frame that needs more than it holds would refill it for ever.
    residence.StaysOutOfAtlas = std::exchange(residence.OverflowedGeneration, atlasGeneration_) == atlasGeneration_ - 1;
    atlasIsFull_ = true;
    return PlaceAlone(texture, false);
  }
  residence.AtlasGeneration = atlasGeneration_;
  return residence.InAtlas;
}

TexturePlace TextureStore::PlaceAlone(const Texture& texture, bool repeats) {
  TextureResidence& residence = ResidenceOf(texture);
  if (residence.Alone == 0) {
    residence.Alone = IsSmall(texture)
                          ? CreateTexture(texture.Width(), texture.Height(), Premultiplied(texture, 0).data())
                          : MoveToDevice(texture);
    uploads_.push_back({texture.residence_, residence.Alone});
  }
  if (repeats && !residence.HasMipmaps) {
    glBindTexture(GL_TEXTURE_2D, residence.Alone);
    glGenerateMipmap(GL_TEXTURE_2D);
    residence.HasMipmaps = true;
  }
  return {residence.Alone, repeats};
}

void TextureStore::Bind(const TexturePlace& place, int unit) {
  if (place.Repeats && repeatSampler_ == 0) {
    glGenSamplers(1, &repeatSampler_);
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  }
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, place.Name);
  glBindSampler(unit, place.Repeats ? repeatSampler_ : 0);
}

TextureResidence& TextureStore::ResidenceOf(const Texture& texture) {
  auto& residence = texture.residence_;
  if (!residence || residence->Store != identity_) residence = std::make_shared<TextureResidence>(identity_);
  return *residence;
}

std::optional<glm::ivec2> TextureStore::Reserve(glm::ivec2 size) {
  Shelf* shelf = nullptr;
  for (Shelf& each : shelves_) {
    const bool fits = each.Height >= size.y && each.Used + size.x <= atlasSide_;
    if (fits && (!shelf || each.Height < shelf->Height)) shelf = &each;
  }
  // Glyphs are many, so they get shelves of their own height for as long as there is room for one.
  const int height = (size.y + kShelfStep - 1) / kShelfStep * kShelfStep;
  const int top = shelves_.empty() ? 0 : shelves_.back().Y + shelves_.back().Height;
  if ((!shelf || shelf->Height >= 2 * height) && top + height <= atlasSide_)
    shelf = &shelves_.emplace_back(top, height, 0);
  if (!shelf) return std::nullopt;
  shelf->Used += size.x;
  return glm::ivec2(shelf->Used - size.x, shelf->Y);
}

// Each entry is framed by a copy of its edge, so that filtering never reaches its neighbours.
TexturePlace TextureStore::AddToAtlas(const Texture& texture) {
  const glm::ivec2 framed(texture.Width() + 2, texture.Height() + 2);
  const auto corner = Reserve(framed);
  if (!corner) return {};
  if (atlas_ == 0) atlas_ = CreateTexture(atlasSide_, atlasSide_, nullptr);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glTexSubImage2D(GL_TEXTURE_2D, 0, corner->x, corner->y, framed.x, framed.y, GL_RGBA, GL_UNSIGNED_BYTE,
                  Premultiplied(texture, 1).data());
  const auto side = static_cast<float>(atlasSide_);
  return {atlas_, false, Vector2(*corner + 1) / side, texture.Size() / side};
}

}  // namespace pulselane
