#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/math/Math.h"

namespace pulselane {

class Texture;
struct TextureResidence;

/// Where on the graphics device a texture's pixels are to be sampled.
struct TexturePlace {
  unsigned Name = 0;  ///< Zero for no texture.
  bool Repeats = false;
  Vector2 Origin{0, 0};
  Vector2 Scale{1, 1};

  Vector2 Map(Vector2 uv) const { return Origin + uv * Scale; }
};

/// Uploads textures when they are first drawn, and frees the copies of those that are gone. Small ones share an atlas,
/// which is simply started afresh when it is full, the first time at a larger size: what is still in use comes back by
/// being drawn. A larger one has a device texture of its own, which it keeps for good, so its pixels are then dropped
/// from the CPU's memory.
class TextureStore {
 public:
  TextureStore();
  ~TextureStore();

  /// The pixels of a texture that only the device holds, as `Texture::Pixels` gives them. Throws
  /// InvalidOperationError once the store that holds them is gone.
  static std::vector<Color32> ReadBack(const Texture& texture);

  /// No place given out before this call may be used after it.
  void BeginFrame();

  /// For texture coordinates from 0 to 1.
  TexturePlace Place(const Texture& texture);
  /// A device texture that holds nothing else, for coordinates that repeat or that a shader computes.
  TexturePlace PlaceAlone(const Texture& texture, bool repeats);
  void Bind(const TexturePlace& place, int unit);

 private:
  struct Shelf {
    int Y;
    int Height;
    int Used;
  };
  struct Upload {
    std::weak_ptr<const void> Owner;
    unsigned Name;
  };

  TextureResidence& ResidenceOf(const Texture& texture);
  std::optional<glm::ivec2> Reserve(glm::ivec2 size);
  TexturePlace AddToAtlas(const Texture& texture);
  static unsigned MoveToDevice(const Texture& texture);
  void StartAtlasAfresh();

  /// Tells this store's entries from those that a store of an earlier application left in a texture, and whether
  /// the store still lives.
  std::shared_ptr<bool> identity_ = std::make_shared<bool>(true);
  unsigned atlas_ = 0;
  int atlasSide_;
  unsigned repeatSampler_ = 0;
  int atlasGeneration_ = 1;
  bool atlasIsFull_ = false;
  std::vector<Shelf> shelves_;
  std::vector<Upload> uploads_;
};

}  // namespace pulselane
