#pragma once

#include <vector>

#include "base/Event.h"
#include "base/Global.h"
#include "engine/ui/Canvas.h"

namespace pulselane {

class DrawList;

/// The running root canvases, back to front. Drawing and hit testing walk them in the same way, so that what is seen
/// in front is what is hit.
class CanvasStack {
 public:
  static CanvasStack& Get() { return Global<CanvasStack>::Get(); }

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas) { std::erase(canvases_, &canvas); }

  /// The front-most object that catches a pointer at this point of the screen, or null.
  SceneObject* HitTest(Vector2 point) const;

 private:
  friend class Global<CanvasStack>;

  CanvasStack();
  void Draw(DrawList& list) const;

  std::vector<Canvas*> canvases_;
  Subscription fitting_;
  Subscription drawing_;
};

}  // namespace pulselane
