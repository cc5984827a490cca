/*
 * Walks the tree below a transform from the deepest level upwards, and uses that walk to tag a
 * whole subtree.
 */
#include "framework/services/scene/ComponentExtension.h"

#include "framework/services/reflection/FuncOrActionOrEventExtension.h"

namespace pulselane::ComponentExtension {

void GetAllChild(const Handle<Transform>& transform, const std::function<void(const Handle<Transform>&)>& action) {
  // The action must not detach siblings: removing child 0 moves child 1 to index 0 while `i` goes
  // on to 1, which skips it.
  for (int i = 0; i < transform->ChildCount(); ++i) {
    const Handle<Transform> child = transform->GetChild(i);
    GetAllChild(child, action);
    FuncOrActionOrEventExtension::InvokeGracefully(action, child);
  }
}

void SetAllTag(const Handle<Component>& component, const std::string& targetTag) {
  const auto tag = [&](const Handle<Transform>& transform) { transform->Owner().SetTag(targetTag); };
  tag(component->GetTransform());
  GetAllChild(component->GetTransform(), tag);
}

}  // namespace pulselane::ComponentExtension
