#include "engine/render/gl/TextureStore.h"

#include <algorithm>

#include <GLES3/gl3.h>

#include "engine/render/Texture.h"

namespace pulselane {

/// What a store knows about one texture. The texture owns it, so the store learns of its end on whatever thread.
struct TextureResidence {
  std::shared_ptr<const void> Store;
  int AtlasGeneration = 0;
  TexturePlace InAtlas;
  GLuint Alone = 0;
  bool HasMipmaps = false;
  bool OverflowedAtlas = false;
};

namespace {

constexpr int kAtlasSide = 2048;
constexpr int kShelfStep = 8;

bool IsSmall(const Texture& texture) {
  return std::max(texture.Width(), texture.Height()) <= kAtlasSide / 2 && texture.Pixels().size() <= 400 * 400;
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

void TextureStore::BeginFrame() {
  std::erase_if(uploads_, [](const Upload& upload) {
    const bool gone = upload.Owner.expired();
    if (gone) glDeleteTextures(1, &upload.Name);
    return gone;
  });
  if (atlasIsFull_) {
    atlasIsFull_ = false;
    shelves_.clear();
    ++atlasGeneration_;
  }
}

TexturePlace TextureStore::Place(const Texture& texture) {
  TextureResidence& residence = ResidenceOf(texture);
  if (residence.AtlasGeneration == atlasGeneration_) return residence.InAtlas;
  // What did not fit once stays out, or a frame that needs more than the atlas holds would refill it for ever.
  if (!IsSmall(texture) || residence.OverflowedAtlas) return PlaceAlone(texture, false);

  residence.InAtlas = AddToAtlas(texture);
  if (residence.InAtlas.Name == 0) {
    residence.OverflowedAtlas = atlasIsFull_ = true;
    return PlaceAlone(texture, false);
  }
  residence.AtlasGeneration = atlasGeneration_;
  return residence.InAtlas;
}

TexturePlace TextureStore::PlaceAlone(const Texture& texture, bool repeats) {
  TextureResidence& residence = ResidenceOf(texture);
  if (residence.Alone == 0) {
    residence.Alone = CreateTexture(texture.Width(), texture.Height(), Premultiplied(texture, 0));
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
  const int height = (size.y + kShelfStep - 1) / kShelfStep * kShelfStep;
  auto shelf = std::ranges::find_if(
      shelves_, [&](const Shelf& shelf) { return shelf.Height == height && shelf.Used + size.x <= kAtlasSide; });
  if (shelf == shelves_.end()) {
    const int top = shelves_.empty() ? 0 : shelves_.back().Y + shelves_.back().Height;
    if (top + height > kAtlasSide) return std::nullopt;
    shelf = shelves_.insert(shelves_.end(), {top, height, 0});
  }
  shelf->Used += size.x;
  return glm::ivec2(shelf->Used - size.x, shelf->Y);
}

// Each entry is framed by a copy of its edge, so that filtering never reaches its neighbours.
TexturePlace TextureStore::AddToAtlas(const Texture& texture) {
  const glm::ivec2 framed(texture.Width() + 2, texture.Height() + 2);
  const auto corner = Reserve(framed);
  if (!corner) return {};
  if (atlas_ == 0) atlas_ = CreateTexture(kAtlasSide, kAtlasSide, nullptr);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glTexSubImage2D(GL_TEXTURE_2D, 0, corner->x, corner->y, framed.x, framed.y, GL_RGBA, GL_UNSIGNED_BYTE,
                  Premultiplied(texture, 1));
  return {atlas_, false, Vector2(*corner + 1) / float{kAtlasSide}, texture.Size() / float{kAtlasSide}};
}

const Color32* TextureStore::Premultiplied(const Texture& texture, int margin) {
  scratch_.clear();
  for (int y = -margin; y < texture.Height() + margin; ++y) {
    const auto row = texture.Pixels().subspan(std::clamp(y, 0, texture.Height() - 1) * texture.Width());
    for (int x = -margin; x < texture.Width() + margin; ++x) {
      const Color32 pixel = row[std::clamp(x, 0, texture.Width() - 1)];
      const auto scaled = [&](int channel) { return static_cast<std::uint8_t>((channel * pixel.a + 127) / 255); };
      scratch_.push_back({scaled(pixel.r), scaled(pixel.g), scaled(pixel.b), pixel.a});
    }
  }
  return scratch_.data();
}

}  // namespace pulselane
