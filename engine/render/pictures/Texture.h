#pragma once

#include <cmath>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "base/math/Math.h"
#include "engine/assets/Asset.h"

namespace pulselane {

struct TextureResidence;

/// A picture that never changes. It may be made on any thread; the graphics device sees it only once it is drawn.
/// Texels and texture coordinates have their origin at the bottom left.
///
/// A picture too large for the atlas keeps its pixels only on the graphics device once it has been drawn, as it is
/// never uploaded again. Reading them after that (`Pixels`, `GetPixel`, `SavePng`) fetches them back from the device,
/// which only the main thread may do; elsewhere they throw InvalidOperationError. Opaque texels come back as they were,
/// translucent ones to within the rounding of their premultiplied form, and clear ones as clear black.
class Texture : public Asset {
 public:
  static constexpr int kMaxSide = 4096;

  /// `pixels` run row by row from the bottom, and their alpha is not premultiplied.
  Texture(int width, int height, std::vector<Color32> pixels);
  ~Texture() override;

  /// Reads a PNG, JPEG or SVG file's bytes. Throws FormatError when they are damaged or claim a side over kMaxSide.
  static std::shared_ptr<Texture> Decode(std::string_view bytes);
  static void Describe(TypeBuilder<Texture>& type);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Vector2 Size() const { return {width_, height_}; }
  std::span<const Color32> Pixels() const;
  Color32 GetPixel(int x, int y) const;

  void SavePng(const std::filesystem::path& file) const;

 private:
  friend class TextureStore;

  int width_;
  int height_;
  /// Empty while only the device holds them.
  mutable std::vector<Color32> pixels_;
  mutable std::shared_ptr<TextureResidence> residence_;
};

/// Whether a texture coordinate lies outside 0..1 by more than rounding explains, so that the texture has to repeat.
inline bool LeavesTexture(Vector2 uv) { return std::abs(uv.x - 0.5f) > 0.5001f || std::abs(uv.y - 0.5f) > 0.5001f; }

}  // namespace pulselane
