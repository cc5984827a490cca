#pragma once

#include "engine/ui/UiSpace.h"

namespace pulselane {

/// A component that knows how large its content is, for a ContentSizeFitter beside it.
class Measurable {
 public:
  /// The height may depend on the present width, but never the width on the height.
  virtual float PreferredSize(Axis axis) const = 0;

 protected:
  ~Measurable() = default;
};

/// A component that places or sizes rectangles. It works only after something that it depends on has changed; what it
/// changes in turn wakes other controllers, until all is at rest.
class LayoutController : public Component {
 public:
  /// Has it work in the next layout update.
  void Invalidate();

 protected:
  void OnEnable() override { Invalidate(); }
  void OnRectSizeChanged() override { Invalidate(); }
  virtual void Apply() = 0;

 private:
  friend class LayoutQueue;

  bool queued_ = false;
};

namespace Layout {

/// Brings every layout up to date now. This also happens by itself before each frame is drawn.
void Update();

/// Tells the controllers on a component's object that the content has changed.
void ContentChanged(const Component& component);

}  // namespace Layout
}  // namespace pulselane
