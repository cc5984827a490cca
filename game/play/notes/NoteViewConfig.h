#pragma once

#include <vector>

#include "engine/render/world/Drawable.h"

namespace pulselane {

/// The colours of one renderer of a note: far away and close by, for each theme and for drop time.
struct RenderColorChange {
  static void Describe(TypeBuilder<RenderColorChange>& type);

  Handle<Drawable> Renderer;
  /// An empty list leaves the material's own colour.
  std::vector<Color> DefaultColors;
  std::vector<Color> ClosedColors;
  Color DropTimeColor{1, 0, 0, 1};
  Color DropTimeClosedColor{1, 0, 0, 1};
};

/// On the root of every note template: tells the view that is added to it which object is which.
class NoteViewConfig : public Component {
 public:
  static void Describe(TypeBuilder<NoteViewConfig>& type);

  /// The tail, which only a hold note shows. Its z scale becomes the hold's length.
  Handle<Transform> ExpandTrans;
  /// Closes in on the note over the last stretch.
  Handle<Transform> Border;
  std::vector<Handle<Drawable>> BorderRenderers;
  /// The body, which fades in over the whole way.
  std::vector<Handle<Drawable>> NormalFadeRenderers;
  std::vector<RenderColorChange> ColorChangesList;
};

}  // namespace pulselane
