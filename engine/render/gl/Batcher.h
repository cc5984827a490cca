#pragma once

#include <cstdint>
#include <vector>

#include "base/math/Math.h"
#include "engine/render/gl/Shaders.h"
#include "engine/render/gl/TextureStore.h"

namespace pulselane {

class Material;

/// A vertex as the shaders take it. All that differs between surfaces is in here, so that they can share a draw call.
struct BatchVertex {
  Vector4 Position;  ///< In clip space.
  Vector4 Tint;      ///< Premultiplied.
  Vector2 Uv;
  float Untextured = 1;  ///< 1 hides whatever texture the draw call has bound.
  float Visibility = 1;  ///< From 1 where the fog starts to 0 where it is complete; not clamped.
  /// For a smooth line: the distance from its middle, half its width and the size of a pixel, all as fractions of the
  /// reach of its halo; then the halo's strength. The default covers every pixel fully.
  Vector4 Line{0, 1, 1, 0};
};

/// How a piece takes part in the depth buffer.
enum class DepthUse { None, Test, TestAndWrite };

/// Gathers a frame's triangles, in drawing order, into as few draw calls as is worth it. Needs a current context.
class Batcher {
 public:
  /// What the triangles of one piece have in common.
  struct Style {
    unsigned Features = 0;
    TexturePlace Picture;
    DepthUse Depth = DepthUse::None;
    const Material* FlowLight = nullptr;

    /// Makes a vertex sample the picture, if there is one, at a coordinate of the picture's own.
    void Apply(Vector2 uv, BatchVertex& vertex) const {
      vertex.Uv = Picture.Map(uv);
      vertex.Untextured = Picture.Name == 0;
    }
  };

  Batcher();

  /// Scribbles into the bound framebuffer with the everyday program of these features (at most
  /// `ShaderFeature::kHarmless`). A driver finishes compiling a program only when it first draws, which takes about
  /// half a frame and must not happen in the middle of play.
  void WarmUp(unsigned features);

  void BeginFrame(Vector2 viewportSize);
  /// Both may be null.
  Style StyleOf(const Material* material, const Texture* texture, bool repeats);

  /// A piece is its vertices, its triangles, and then EndPiece.
  std::uint32_t NextVertex() const { return vertices_.size(); }
  void AddVertex(const BatchVertex& vertex) { vertices_.push_back(vertex); }
  /// Drops a triangle that is off the screen. With a `facing` of 1 or -1 it also drops one that does not run that way
  /// round; 1 is anticlockwise.
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, float facing = 0);
  /// The four vertices from `first`, in order around the quad.
  void AddQuad(std::uint32_t first);
  void EndPiece(const Style& style);

  /// Draws into the bound framebuffer, and returns the number of draw calls.
  int Submit(Color fogColor, float time);

 private:
  struct Batch {
    Style Look;
    std::size_t FirstIndex;
    std::size_t IndexCount;
    float Area;

    bool TryAbsorb(const Batch& next);
  };

  void SetFlowLight(unsigned program, const Material& material, float time);

  Shaders shaders_;
  TextureStore textures_;
  Vector2 viewportSize_;
  std::vector<BatchVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Batch> batches_;
  std::size_t pieceFirstVertex_ = 0;
  std::size_t pieceFirstIndex_ = 0;
  float pieceArea_ = 0;
};

}  // namespace pulselane
