/*
 * Lists the fields of a note's view settings and of its colour entries under string names for
 * reflection. ShortNoteView reads these values to pick the materials that it tints and the colours
 * that it blends.
 */
#include "game/play/notes/NoteViewConfig.h"

#include "base/reflection/TypeBuilder.h"
#include "engine/scene/SceneObject.h"

namespace pulselane {

// Renderer works as a key: ShortNoteView gives a surface the last entry whose Renderer equals its
// own.
void RenderColorChange::Describe(TypeBuilder<RenderColorChange>& type) {
  type.Field("Renderer", &RenderColorChange::Renderer)
      .Field("DefaultColors", &RenderColorChange::DefaultColors)
      .Field("ClosedColors", &RenderColorChange::ClosedColors)
      .Field("DropTimeColor", &RenderColorChange::DropTimeColor)
      .Field("DropTimeClosedColor", &RenderColorChange::DropTimeClosedColor);
}

void NoteViewConfig::Describe(TypeBuilder<NoteViewConfig>& type) {
  type.Base<Component>()
      .Field("ExpandTrans", &NoteViewConfig::ExpandTrans)
      .Field("Border", &NoteViewConfig::Border)
      .Field("BorderRenderers", &NoteViewConfig::BorderRenderers)
      .Field("NormalFadeRenderers", &NoteViewConfig::NormalFadeRenderers)
      .Field("ColorChangesList", &NoteViewConfig::ColorChangesList);
}

}  // namespace pulselane
