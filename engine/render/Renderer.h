#pragma once

#include <memory>

#include "base/Event.h"
#include "engine/render/DrawList.h"

namespace pulselane {

class Texture;

/// Draws the frame: what the main camera sees, then the UI, then the overlay. It touches no graphics device until
/// something has to be drawn, which on the headless host is only on request.
class Renderer {
 public:
  static Renderer& Get();

  /// Raised for each frame that is really drawn, to have the canvases fill the list. Listeners change no state.
  Event<DrawList&> CollectUi;
  /// Raised after CollectUi, for what the immediate-mode pass puts on top.
  Event<DrawList&> CollectOverlay;

  /// Draws the current frame off screen, at the screen's size.
  std::shared_ptr<Texture> Screenshot();
  /// How many draw calls the last drawn frame took.
  int DrawCalls() const;
};

}  // namespace pulselane
