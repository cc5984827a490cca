/*
 * Holds the bodies of the `Example` functions, which try the chainable helpers on throwaway
 * objects and log one parsed colour.
 */
#include "base/Debug.h"
#include "engine/scene/RectTransform.h"
#include "framework/services/scene/GameObjectExtension.h"
#include "framework/services/ui/ColorExtension.h"
#include "framework/services/ui/GraphicExtension.h"

namespace pulselane {
namespace {

template <class T>
Handle<T> NewGraphic() {
  // The object is created with a `RectTransform` before the graphic is added to it.
  return SceneObject::Create("Example", {}, TypeOf<RectTransform>())->AddComponent<T>();
}

}  // namespace

// `FillAmount` returns the handle it was given, so the new image can go straight on to be
// destroyed.
void ImageExtension::Example() { GameObjectExtension::DestroyGameObj(FillAmount(NewGraphic<Image>(), 0)); }

void GraphicExtension::Example() {
  GameObjectExtension::DestroyGameObj(ColorAlpha(NewGraphic<Image>(), 1));
  GameObjectExtension::DestroyGameObj(ColorAlpha(NewGraphic<Label>(), 1));
}

void ColorExtension::Example() { Debug::Log(Any(HtmlStringToColor("#C5563CFF")).ToString()); }

}  // namespace pulselane
