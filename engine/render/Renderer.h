#pragma once

#include <memory>

#include "base/Event.h"
#include "engine/render/DrawList.h"
#include "engine/render/GraphicsInfo.h"

namespace pulselane {

class Camera;
class Texture;

/// Draws the frame: what the main camera sees, then the UI, then the overlay. It touches no graphics device until
/// something has to be drawn, which on the headless host is only on request. Without OpenGL ES 3, drawing throws
/// NotSupportedError.
class Renderer {
 public:
  Renderer();
  ~Renderer();
  static Renderer& Get();

  /// Raised for each frame that is really drawn, to have the canvases fill the list. Listeners change no state.
  Event<DrawList&> CollectUi;
  /// Raised after CollectUi, for what the immediate-mode pass puts on top.
  Event<DrawList&> CollectOverlay;

  /// The light that the shaded sides of solids are left with.
  Color AmbientLight{0.2f, 0.2f, 0.3f, 1};

  /// Draws the current frame into the open window, with the screen's lower left corner at `corner` and black around.
  void DrawToWindow(glm::ivec2 corner);
  /// Draws the current frame off screen, and waits until the device has finished.
  void DrawOffScreen();
  /// The current frame, drawn off screen.
  std::shared_ptr<Texture> Screenshot();
  /// A rectangle of what one camera sees. What lies outside the screen is cut off; nothing left is an error.
  std::shared_ptr<Texture> Capture(const Camera& camera, const Rect& rect);

  GraphicsInfo DeviceInfo();

  /// How many draw calls the last drawn frame took.
  int DrawCalls() const { return drawCalls_; }

 private:
  struct Device;

  Device& OpenDevice();
  void CollectShapes();
  void Draw(const Camera* camera);

  std::unique_ptr<Device> device_;
  DrawList shapes_;
  int drawCalls_ = 0;
};

}  // namespace pulselane
