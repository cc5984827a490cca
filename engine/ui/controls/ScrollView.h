#pragma once

#include "engine/ui/controls/ScrollArea.h"

namespace pulselane {

/// Scrolls a content that exists in full; only vertically unless told otherwise. Like all UI coordinates, its
/// normalized position is (0, 0) at the bottom left.
class ScrollView : public ScrollArea {
 public:
  ScrollView() { Horizontal = false; }

 protected:
  float VerticalPositionOf(float progress) const override { return 1 - progress; }
};

}  // namespace pulselane
