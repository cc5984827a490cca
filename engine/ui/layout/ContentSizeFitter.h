#pragma once

#include "engine/ui/layout/Layout.h"

namespace pulselane {

/// Sizes its rectangle to the label or the layout group on the same object. Call Invalidate after changing a member.
class ContentSizeFitter : public LayoutController {
 public:
  static void Describe(TypeBuilder<ContentSizeFitter>& type);

  bool Horizontal = false;
  bool Vertical = false;
  Vector2 MinSize;
  /// Zero for no limit. A label wraps at the largest width.
  Vector2 MaxSize;

 private:
  void Apply() override;
  void Fit(Axis axis, float size);
};

}  // namespace pulselane
