/*
 * Exercises the scene extensions on sample objects, logs some results and destroys the samples
 * again. The chains read from the inside out, as each call hands its handle to the next. The
 * lightmap example has no sample, and the ambient light that it sets stays in place afterwards.
 */
#include "base/Debug.h"
#include "engine/render/pictures/Texture.h"
#include "framework/services/scene/CameraExtension.h"
#include "framework/services/scene/ComponentExtension.h"
#include "framework/services/scene/LightmapExtension.h"
#include "framework/services/scene/RectTransformExtension.h"
#include "framework/services/scene/TransformExtension.h"

namespace pulselane {
namespace {

Handle<Transform> NewSample(const Handle<Transform>& parent = {}, const Type& type = TypeOf<Transform>()) {
  return SceneObject::Create("Example", parent, type)->GetTransform();
}

}  // namespace

void ObjectExtension::Example() {
  const auto original = DontDestroyOnLoad(Name(NewSample()->GetSceneObject(), "Original"));
  // The original must still exist to be copied, so it is destroyed last. It is also kept across
  // scenes, so a scene change would not remove it.
  DestroySelf(ApplySelfTo(Instantiate(original), [](const auto& copy) { Debug::Log(copy->Name()); }));
  DestroySelfGracefully(original);
}

void GameObjectExtension::Example() {
  DestroyGameObj(Layer(ScaleShow(ScaleHide(ActiveShow(ActiveHide(NewSample())))), "UI"));
}

void TransformExtension::Example() {
  const auto parent = LocalScale(PositionX(NewSample(), 1), 2);
  // `Parent` keeps the place in the world, and `LocalIdentity` then moves the child onto its
  // parent, at a world x of 1 and a world scale of 2.
  const auto child = AsFirstSibling(LocalIdentity(Parent(NewSample(), parent)));
  // Both samples are named "Example", so this logs "Example/Example".
  Debug::Log(GetPathFromRoot(child));
  GameObjectExtension::DestroyGameObj(DestroyAllChild(parent));
}

void RectTransformExtension::Example() {
  // The cast gives a usable handle only because the sample was created with this type.
  const auto rect = NewSample({}, TypeOf<RectTransform>()).As<RectTransform>();
  Debug::Log(Any(GetWorldSize(SetSizeWidth(AnchorPosX(rect, 10), 200))).ToString());
  GameObjectExtension::DestroyGameObj(rect);
}

void ComponentExtension::Example() {
  // The inner sample is the parent of the outer one, and `Parent()` steps back up to it. The walk
  // below therefore logs one child.
  const auto parent = NewSample(NewSample())->Parent();
  SetAllTag(parent, "Tagged");
  GetAllChild(parent, [](const Handle<Transform>& child) { Debug::Log(child->Owner().Tag()); });
  GameObjectExtension::DestroyGameObj(parent);
}

void BehaviourExtension::Example() {
  GameObjectExtension::DestroyGameObj(Enable(Disable(NewSample()->Owner().AddComponent<Behaviour>())));
}

void Vector3Extension::Example() {
  const Vector3 point = SetZ(SetY(SetX({}, 1), 2), 3);
  Debug::Log(Any(SqrDistance(point, GetRandomVector3(point, 1))).ToString());
}

void CameraExtension::Example() {
  const auto camera = NewSample()->Owner().AddComponent<Camera>();
  // The size is 16 by 16 only if the screen is at least that large.
  Debug::Log(Any(CaptureCamera(camera, {0, 0, 16, 16})->Size()).ToString());
  GameObjectExtension::DestroyGameObj(camera);
}

void LightmapExtension::Example() { SetAmbientLightHTMLStringColor("#CECECEFF"); }

}  // namespace pulselane
