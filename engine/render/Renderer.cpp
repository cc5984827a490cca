#include "engine/render/Renderer.h"

#include <algorithm>
#include <utility>

#include <GLES3/gl3.h>

#include "base/Debug.h"
#include "base/Error.h"
#include "base/Global.h"
#include "engine/host/Application.h"
#include "engine/host/Clock.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorVector.h"
#include "engine/render/Material.h"
#include "engine/render/gl/Batcher.h"
#include "engine/render/gl/DeviceQuery.h"
#include "engine/render/gl/Framebuffer.h"
#include "engine/render/gl/GlWindow.h"
#include "engine/render/pictures/Texture.h"
#include "engine/render/world/ScenePainter.h"

namespace pulselane {
namespace {

glm::ivec2 ScreenSize() { return Application::Get().ScreenSize(); }

void Clear(Color color) {
  glClearColor(color.r, color.g, color.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

void PaintRun(Batcher& batcher, const DrawList::Run& run, std::span<const DrawVertex> corners) {
  const bool repeats = std::ranges::any_of(corners, LeavesTexture, &DrawVertex::Uv);
  const Batcher::Style style = batcher.StyleOf(run.Look, run.Picture, repeats);
  const Color tint = run.Look ? run.Look->Tint : Color::White();
  const bool additive = run.Look && run.Look->Blend == BlendMode::Additive;
  const Vector2 toClip = 2.0f / Vector2(ScreenSize());

  const std::uint32_t first = batcher.NextVertex();
  for (const DrawVertex& corner : corners) {
    BatchVertex vertex{{corner.Position * toClip - 1.0f, 0, 1}, Premultiplied(ToVector(corner.Tint * tint), additive)};
    style.Apply(corner.Uv, vertex);
    batcher.AddVertex(vertex);
  }
  for (std::size_t quad = 0; quad < corners.size(); quad += 4) batcher.AddQuad(first + quad);
  batcher.EndPiece(style);
}

}  // namespace

struct Renderer::Device {
  /// Only where the host has no window.
  std::unique_ptr<GlWindow> OwnContext = GlWindow::AnyIsOpen() ? nullptr : GlWindow::OpenHidden();
  Batcher Triangles;
  ScenePainter Painter{Triangles};
  Framebuffer OffScreen;
  /// The next everyday program to warm up, up to `ShaderFeature::kHarmless`.
  unsigned NextToWarm = 0;
  bool HasShownAFrame = false;
};

Renderer::Renderer() = default;

Renderer::~Renderer() = default;

Renderer& Renderer::Get() { return Global<Renderer>::Get(); }

void Renderer::DrawToWindow(glm::ivec2 corner) {
  OpenDevice();
  CollectShapes();
  const glm::ivec2 size = ScreenSize();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(corner.x, corner.y, size.x, size.y);
  // The first picture is wanted soonest, so the everyday programs are warmed up one a frame after it, while the first
  // screens wait for their loads. One that a frame draws with before then is built in that frame, as it would be.
  const bool warmsUp = std::exchange(device_->HasShownAFrame, true) && device_->NextToWarm <= ShaderFeature::kHarmless;
  if (warmsUp) device_->Triangles.WarmUp(device_->NextToWarm++);
  // A clear of the whole surface is the cheap kind, so the scissor is used only when there are bars.
  if (corner != glm::ivec2(0)) {
    Clear(Color::Black());
    glScissor(corner.x, corner.y, size.x, size.y);
    glEnable(GL_SCISSOR_TEST);
  }
  Draw(Camera::Main().Get());
  glDisable(GL_SCISSOR_TEST);
  // The compiler holds megabytes, and comes back by itself if a rare program is still needed.
  if (warmsUp && device_->NextToWarm > ShaderFeature::kHarmless) glReleaseShaderCompiler();
}

void Renderer::DrawOffScreen() {
  OpenDevice().OffScreen.Bind(ScreenSize());
  CollectShapes();
  Draw(Camera::Main().Get());
  glFinish();
}

std::shared_ptr<Texture> Renderer::Screenshot() {
  DrawOffScreen();
  return device_->OffScreen.Read({0, 0}, ScreenSize());
}

std::shared_ptr<Texture> Renderer::Capture(const Camera& camera, const Rect& rect) {
  const Vector2 screen = ScreenSize();
  const Vector2 corner = glm::max(rect.Min(), 0.0f);
  const Vector2 size = glm::min(rect.Max(), screen) - corner;
  if (!(size.x >= 1 && size.y >= 1)) throw ArgumentOutOfRangeError("The rectangle holds no pixel of the screen.");

  OpenDevice().OffScreen.Bind(screen);
  shapes_.Clear();
  Draw(&camera);
  return device_->OffScreen.Read(corner, size);
}

GraphicsInfo Renderer::DeviceInfo() {
  OpenDevice();
  return QueryGraphicsDevice();
}

Renderer::Device& Renderer::OpenDevice() {
  if (!device_) device_ = std::make_unique<Device>();
  return *device_;
}

void Renderer::CollectShapes() {
  shapes_.Clear();
  for (const Event<DrawList&>* layer : {&CollectUi, &CollectOverlay}) {
    layer->ForEach([&](const auto& collect) {
      shapes_.SetClip(std::nullopt);
      Debug::Guard([&] { collect(shapes_); });
    });
  }
}

void Renderer::Draw(const Camera* camera) {
  Batcher& batcher = device_->Triangles;
  batcher.BeginFrame(ScreenSize());
  if (camera) device_->Painter.Paint(*camera, AmbientLight);
  auto corners = shapes_.Vertices();
  for (const DrawList::Run& run : shapes_.Runs()) {
    PaintRun(batcher, run, corners.first(run.VertexCount));
    corners = corners.subspan(run.VertexCount);
  }

  const Color background = camera ? camera->Background : Color::Black();
  Clear(background);
  drawCalls_ = batcher.Submit(background, Clock::GameTime());
}

}  // namespace pulselane
