/*
 * Builds the list of types that goes out under the module name "Engine". The list holds pointers
 * to the type descriptions that `TypeOf` supplies, so the module owns none of them and they must
 * outlive it. The include block belongs to the list: a type named there must be declared by one of
 * these headers, directly or through another, as with `Image` and `Label`, which have no header of
 * that name here. The function only returns the value, and handing it to a registry is up to the
 * caller.
 */
#include "engine/EngineModule.h"

#include "base/math/Math.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/PlatformServices.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/motion/Animator.h"
#include "engine/render/motion/ParticleSystem.h"
#include "engine/render/pictures/Sprite.h"
#include "engine/render/pictures/Texture.h"
#include "engine/render/world/MeshRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ClipMask.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace pulselane {

// Each call builds a new `Module`, but the addresses in it come from the references that `TypeOf`
// returns. A type that is to be found by way of this module has to be added to `Types`; including
// its header is not enough. `Asset`, for one, is not listed, while `Template` and `TextAsset` are.
Module EngineModule() {
  return {
      .Name = "Engine",
      .Types =
          {
              &TypeOf<Vector2>(),
              &TypeOf<Vector3>(),
              &TypeOf<Vector4>(),
              &TypeOf<Quaternion>(),
              &TypeOf<Color>(),
              // Assets
              &TypeOf<Template>(),
              &TypeOf<TextAsset>(),
              // Scene
              &TypeOf<SceneObject>(),
              &TypeOf<Component>(),
              &TypeOf<Behaviour>(),
              &TypeOf<Transform>(),
              &TypeOf<RectTransform>(),
              // Sound and devices
              &TypeOf<AudioClip>(),
              &TypeOf<AudioSource>(),
              &TypeOf<AttributionTracker>(),
              // Drawing
              &TypeOf<Texture>(),
              &TypeOf<Sprite>(),
              &TypeOf<Material>(),
              &TypeOf<Camera>(),
              &TypeOf<Drawable>(),
              &TypeOf<MeshRenderer>(),
              &TypeOf<ParticleSystem>(),
              &TypeOf<Animator>(),
              // UI
              &TypeOf<Canvas>(),
              &TypeOf<CanvasGroup>(),
              &TypeOf<ClipMask>(),
              &TypeOf<Graphic>(),
              &TypeOf<Image>(),
              &TypeOf<RawImage>(),
              &TypeOf<Label>(),
              &TypeOf<RichLabel>(),
              &TypeOf<VerticalLayout>(),
              &TypeOf<HorizontalLayout>(),
              &TypeOf<GridLayout>(),
              &TypeOf<LayoutItem>(),
              &TypeOf<ContentSizeFitter>(),
              &TypeOf<Button>(),
              &TypeOf<Toggle>(),
              &TypeOf<Slider>(),
              &TypeOf<Scrollbar>(),
              &TypeOf<InputField>(),
              &TypeOf<RichInputField>(),
              &TypeOf<Dropdown>(),
              &TypeOf<ScrollView>(),
          },
  };
}

}  // namespace pulselane
