/*
 * Sets a rectangle's length along the chosen axes to what the content on its object prefers,
 * within limits.
 */
#include "engine/ui/layout/ContentSizeFitter.h"

#include <algorithm>

#include "base/reflection/TypeBuilder.h"

namespace pulselane {

void ContentSizeFitter::Describe(TypeBuilder<ContentSizeFitter>& type) {
  type.Base<Component>()
      .Field("Horizontal", &ContentSizeFitter::Horizontal)
      .Field("Vertical", &ContentSizeFitter::Vertical)
      .Field("MinSize", &ContentSizeFitter::MinSize)
      .Field("MaxSize", &ContentSizeFitter::MaxSize);
}

void ContentSizeFitter::Apply() {
  const auto content = GetComponent<Measurable>();
  if (!content) return;
  // The width goes first, because a wrapped text measures its height at the width set here.
  if (Horizontal) Fit(Axis::Horizontal, content->PreferredSize(Axis::Horizontal));
  if (Vertical) Fit(Axis::Vertical, content->PreferredSize(Axis::Vertical));
}

void ContentSizeFitter::Fit(Axis axis, float size) {
  // The minimum is applied last and wins: limits of 120 to 100 give 120.
  if (Along(MaxSize, axis) > 0) size = std::min(size, Along(MaxSize, axis));
  SetLength(RectOf(*this), axis, std::max(size, Along(MinSize, axis)));
}

}  // namespace pulselane
