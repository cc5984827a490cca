#include "engine/EngineModule.h"

#include "base/math/Math.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/PlatformServices.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/RectTransform.h"

namespace pulselane {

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
          },
  };
}

}  // namespace pulselane
