/*
 * Gathers triangles into shared vertex and index arrays and draws them in as few calls as the
 * styles allow. Between BeginFrame and Submit, each EndPiece closes what was added since the one
 * before, and either folds it into the last batch or starts a new one. Only neighbours are joined,
 * so drawing order survives. A Style holds a place in the texture store, which the next BeginFrame
 * may make stale, so styles must not be kept from frame to frame.
 */
#include "engine/render/gl/Batcher.h"

#include <algorithm>
#include <cstddef>

#include <GLES3/gl3.h>

#include "engine/render/Material.h"
#include "engine/render/pictures/Texture.h"

namespace pulselane {
namespace {

/// Shading this many pixels with a dearer program than they need costs about as much as one more draw call.
constexpr float kPixelsPerDrawCall = 40'000;

/// One bit for each side of the view that the point lies beyond.
unsigned SidesPassed(const Vector4& p) {
  // Comparing with w instead of dividing by it keeps the test usable for points behind the eye.
  // The point (3, 0, 0, 2) passes only the right side and gives 2.
  return (p.x < -p.w) | (p.x > p.w) << 1 | (p.y < -p.w) << 2 | (p.y > p.w) << 3 | (p.z < -p.w) << 4 | (p.z > p.w) << 5;
}

void SetDepthUse(DepthUse use) {
  // With Test, a piece is hidden by nearer opaque ones but leaves no depth itself, so blended
  // pieces do not cut holes in each other.
  const bool opaque = use == DepthUse::TestAndWrite;
  (use == DepthUse::None ? glDisable : glEnable)(GL_DEPTH_TEST);
  (opaque ? glDisable : glEnable)(GL_BLEND);
  glDepthMask(opaque);
}

/// OpenGL takes offsets into the bound buffer as pointers.
const void* BufferOffset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

/// The buffer only ever grows. One made anew in every frame leaves a software driver's heap riddled with holes.
template <class Element>
void Upload(GLenum buffer, const std::vector<Element>& elements) {
  GLint size = 0;
  glGetBufferParameteriv(buffer, GL_BUFFER_SIZE, &size);
  // Sizing by capacity lets the buffer grow in the vector's own large steps, not by a few elements
  // in frame after frame.
  if (size / sizeof(Element) < elements.size()) {
    glBufferData(buffer, elements.capacity() * sizeof(Element), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(buffer, 0, elements.size() * sizeof(Element), elements.data());
}

// Zero counts as unset. This also keeps zeros out of the sizes that the flow-light shader divides
// by.
float OrDefault(float value, float fallback) { return value != 0 ? value : fallback; }

}  // namespace

// Both buffers stay bound from here on, since Upload and the draw calls reach them only through
// their binding points.
Batcher::Batcher() {
  GLuint buffers[2];
  glGenBuffers(2, buffers);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
  // The attributes are four vectors at offsets 0, 16, 32 and 48; the third takes in Uv, Untextured
  // and Visibility together.
  static_assert(sizeof(BatchVertex) == 4 * sizeof(Vector4));
  for (GLuint attribute = 0; attribute < 4; ++attribute) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          BufferOffset(attribute * sizeof(Vector4)));
  }
  // Colours arrive premultiplied, so the source is added unscaled.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthFunc(GL_LEQUAL);
}

void Batcher::WarmUp(unsigned features) {
  const Texture texel(1, 1, {Color32{}});
  BeginFrame({1, 1});
  Style style = StyleOf(nullptr, features & ShaderFeature::kTexture ? &texel : nullptr, false);
  // StyleOf never asks for kScenery, so the features are set by hand.
  style.Features = features;
  // The corners must span some area: AddTriangle drops a flat triangle, and an empty piece would
  // never make the driver draw.
  for (const Vector2& corner : {Vector2(0, 0), {0.01f, 0}, {0, 0.01f}}) AddVertex({{corner, 0, 1}});
  AddTriangle(0, 1, 2);
  EndPiece(style);
  Submit({}, 0);
}

void Batcher::BeginFrame(Vector2 viewportSize) {
  viewportSize_ = viewportSize;
  textures_.BeginFrame();
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  pieceFirstVertex_ = pieceFirstIndex_ = 0;
  pieceArea_ = 0;
}

Batcher::Style Batcher::StyleOf(const Material* material, const Texture* texture, bool repeats) {
  Style style;
  const ShaderKind shader = material ? material->Shader : ShaderKind::Unlit;
  if (shader == ShaderKind::Grey) style.Features |= ShaderFeature::kGrey;
  if (shader == ShaderKind::FlowLight) {
    style.Features |= ShaderFeature::kFlowLight;
    style.FlowLight = material;
  }
  if (texture) {
    style.Features |= ShaderFeature::kTexture;
    // A repeating picture would run into its neighbours in the atlas, and the flow light measures
    // its band in the picture's own coordinates, so both need a texture to themselves.
    style.Picture = repeats || style.FlowLight ? textures_.PlaceAlone(*texture, repeats) : textures_.Place(*texture);
  }
  return style;
}

void Batcher::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, float facing) {
  const Vector4 &p = vertices_[a].Position, &q = vertices_[b].Position, &r = vertices_[c].Position;
  // Only a side that all three corners lie beyond proves the triangle invisible; one that merely
  // has every corner outside may still cross the screen.
  if (SidesPassed(p) & SidesPassed(q) & SidesPassed(r)) return;
  // Taken before the division by w, the determinant tells the facing even of a triangle that reaches behind the eye.
  const float turn = glm::determinant(glm::mat3(p.x, p.y, p.w, q.x, q.y, q.w, r.x, r.y, r.w));
  // A `facing` of 0 makes the product 0, which keeps both directions; edge-on triangles always go.
  if (turn == 0 || turn * facing < 0) return;

  // Divided by the three w, the determinant is twice the area on a view that measures 2 by 2,
  // hence the 8. Half the screen gives 4 / 8 = 0.5, or 240,000 pixels of 800 by 600. A triangle
  // that reaches behind the eye counts as the full screen.
  const float share = std::min({p.w, q.w, r.w}) > 0 ? std::abs(turn) / (8 * p.w * q.w * r.w) : 1;
  pieceArea_ += std::min(share, 1.0f) * viewportSize_.x * viewportSize_.y;
  indices_.insert(indices_.end(), {a, b, c});
}

void Batcher::AddQuad(std::uint32_t first) {
  AddTriangle(first, first + 1, first + 2);
  AddTriangle(first, first + 2, first + 3);
}

void Batcher::EndPiece(const Style& style) {
  const Batch piece{style, pieceFirstIndex_, indices_.size() - pieceFirstIndex_, pieceArea_};
  if (piece.IndexCount == 0) {
    // No index refers to these vertices, so they are taken back and their numbers used again.
    vertices_.resize(pieceFirstVertex_);
  } else if (batches_.empty() || !batches_.back().TryAbsorb(piece)) {
    batches_.push_back(piece);
  }
  pieceFirstVertex_ = vertices_.size();
  pieceFirstIndex_ = indices_.size();
  pieceArea_ = 0;
}

bool Batcher::Batch::TryAbsorb(const Batch& next) {
  const Style& other = next.Look;
  const bool picturesClash = Look.Picture.Name != 0 && other.Picture.Name != 0 &&
                             (Look.Picture.Name != other.Picture.Name || Look.Picture.Repeats != other.Picture.Repeats);
  if (picturesClash || Look.Depth != other.Depth || Look.FlowLight != other.FlowLight) return false;
  // Grey and flow light would change the other piece's look, so these must agree; texture and
  // scenery may differ.
  if ((Look.Features ^ other.Features) & ~ShaderFeature::kHarmless) return false;

  const unsigned features = Look.Features | other.Features;
  // A plain batch of 30,000 pixels would join a textured piece, as only those 30,000 are shaded
  // too dearly; one of 50,000 would not.
  const float wasted = (features != Look.Features ? Area : 0) + (features != other.Features ? next.Area : 0);
  if (wasted > kPixelsPerDrawCall) return false;

  Look.Features = features;
  // Vertices added without a picture have Untextured at 1, so taking one on does not show on them.
  if (Look.Picture.Name == 0) Look.Picture = other.Picture;
  IndexCount += next.IndexCount;
  Area += next.Area;
  return true;
}

int Batcher::Submit(Color fogColor, float time) {
  Upload(GL_ARRAY_BUFFER, vertices_);
  Upload(GL_ELEMENT_ARRAY_BUFFER, indices_);
  if (std::ranges::any_of(batches_, [](const Batch& batch) { return batch.Look.Depth != DepthUse::None; })) {
    // Clearing obeys the depth mask, which the last batch drawn may have left off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  for (const auto& [look, firstIndex, indexCount, area] : batches_) {
    const GLuint program = shaders_.Use(look.Features);
    if (look.Features & ShaderFeature::kScenery) {
      glUniform3f(glGetUniformLocation(program, "fogColor"), fogColor.r, fogColor.g, fogColor.b);
    }
    // This comes before the picture is bound, because a first upload of the flow texture binds it
    // to whichever unit is active, and that may be unit 0.
    if (look.FlowLight) SetFlowLight(program, *look.FlowLight, time);
    textures_.Bind(look.Picture, 0);
    SetDepthUse(look.Depth);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, BufferOffset(firstIndex * sizeof(std::uint32_t)));
  }
  return batches_.size();
}

void Batcher::SetFlowLight(unsigned program, const Material& material, float time) {
  const auto uniform = [&](const char* name) { return glGetUniformLocation(program, name); };
  const auto size = [&](PropertyId id) { return OrDefault(material.GetFloat(id), 1); };
  const auto light = material.GetTexture("_FlowTex");
  const Vector4 color = material.GetVector("_FlowlightColor");
  const Vector4 tiling = material.GetVector("_Tiling");
  // The pattern repeats every two widths of the sprite, and moves half a width a second at speed 1.
  const float place = std::fmod(time * material.GetFloat("_MoveSpeed") / 2, 2.0f);

  // Without a texture, unit 1 is left empty and the last uniform tells the shader to draw a plain
  // band.
  textures_.Bind(light ? textures_.PlaceAlone(*light, false) : TexturePlace{}, 1);
  glUniform1i(uniform("flowTexture"), 1);
  glUniform4fv(uniform("flowColor"), 1, &color.x);
  glUniform4f(uniform("spriteRect"), material.GetFloat("_XOffset"), material.GetFloat("_YOffset"), size("_WidthRate"),
              size("_HeightRate"));
  // `place` can wrap at 2 because the shader halves it and keeps the fraction: 2.5 and 0.5 look
  // the same.
  glUniform4f(uniform("flow"), OrDefault(tiling.x, 1), OrDefault(tiling.y, 1), place, size("_Width"));
  glUniform2f(uniform("flowStyle"), material.GetFloat("_AmScale"), light ? 1 : 0);
}

}  // namespace pulselane
