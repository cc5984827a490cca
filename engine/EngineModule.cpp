#include "engine/EngineModule.h"

#include "base/math/Math.h"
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
              // Scene
              &TypeOf<SceneObject>(),
              &TypeOf<Component>(),
              &TypeOf<Behaviour>(),
              &TypeOf<Transform>(),
              &TypeOf<RectTransform>(),
          },
  };
}

}  // namespace pulselane
