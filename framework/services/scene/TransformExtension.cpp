/*
 * Searches, walks and describes a transform tree, and copies placement between transforms. The
 * recursive searches differ in the probe that they hand to one depth-first helper. Collecting
 * descendants builds on the visiting function, and both path functions share one recursion up the
 * parents.
 */
#include "framework/services/scene/TransformExtension.h"

#include <algorithm>

#include "base/Debug.h"
#include "base/text/Strings.h"

namespace pulselane::TransformExtension {
namespace {

using Probe = std::function<Handle<Transform>(const Handle<Transform>&)>;

/// The first result of `probe`, which is tried on each transform before those below it.
Handle<Transform> Search(const Handle<Transform>& transform, const Probe& probe) {
  Handle<Transform> found = probe(transform);
  // Testing `found` before each child lets a hit end the loops of all the outer levels too.
  for (int i = 0; !found && i < transform->ChildCount(); ++i) found = Search(transform->GetChild(i), probe);
  return found;
}

}  // namespace

void SetParentIdentically(const Handle<Transform>& transform, const Handle<Transform>& parent) {
  // With `false` the world placement is not preserved; the reset then clears what is left of the
  // local one.
  transform->SetParent(parent, false);
  LocalIdentity(transform);
}

void CopyDataFromTrans(const Handle<Transform>& transform, const Handle<Transform>& from) {
  // The parent comes first: this call keeps the world placement and so rewrites the local values,
  // which would undo them if they were set earlier.
  transform->SetParent(from->Parent());
  transform->SetLocalPosition(from->LocalPosition());
  transform->SetLocalRotation(from->LocalRotation());
  transform->SetLocalScale(from->LocalScale());
}

Handle<Transform> FindByPath(const Handle<Transform>& transform, std::string_view path) {
  // "Body.Arm" is looked up as "Body/Arm", so a name that itself contains a dot cannot be reached.
  return transform->Find(Replace(path, ".", "/"));
}

Handle<Transform> FindInAllChild(const Handle<Component>& component, std::string_view name) {
  // The probe tests the children of its argument, so the component's own name is never a hit.
  return Search(component->GetTransform(), [name](const Handle<Transform>& parent) {
    const auto children = parent->Children();
    const auto child = std::ranges::find(children, name, &Transform::Name);
    return child == children.end() ? nullptr : *child;
  });
}

Handle<Transform> SeekTrans(const Handle<Transform>& transform, std::string_view uniqueName) {
  // With Body below the start, "Arm/Hand" fails from the start itself and is then found from Body.
  return Search(transform, [uniqueName](const Handle<Transform>& start) { return start->Find(uniqueName); });
}

Handle<Transform> FindChildRecursion(const Handle<Transform>& parent, std::string_view name,
                                     StringComparison comparison) {
  return Search(parent, [&](const Handle<Transform>& candidate) {
    const std::string& own = candidate->Name();
    const bool fits = comparison == StringComparison::Ordinal ? own == name : EqualsIgnoringCase(own, name);
    return fits ? candidate : nullptr;
  });
}

Handle<Transform> FindChildRecursion(const Handle<Transform>& parent,
                                     const std::function<bool(const Handle<Transform>&)>& predicate) {
  const auto hit = Search(parent, [&](const auto& candidate) { return predicate(candidate) ? candidate : nullptr; });
  if (hit) Debug::Log("Hit " + hit->Name());
  return hit;
}

void ActionRecursion(const Handle<Transform>& parent, const std::function<void(const Handle<Transform>&)>& action) {
  // An empty action is not skipped here: calling it throws `std::bad_function_call`. Children that
  // the action adds to `parent` are visited as well, since they are counted afterwards.
  action(parent);
  for (int i = 0; i < parent->ChildCount(); ++i) ActionRecursion(parent->GetChild(i), action);
}

void GetAllChildRecursion(const Handle<Transform>& parent, std::vector<Handle<Transform>>& result) {
  // `parent` may refer to an element of `result`, so `result` is left alone until the walk is
  // over.
  std::vector<Handle<Transform>> descendants;
  ActionRecursion(parent, [&](const Handle<Transform>& transform) {
    if (transform != parent) descendants.push_back(transform);
  });
  result = std::move(descendants);
}

Handle<Transform> GetRootParent(const Handle<Transform>& transform) {
  return transform->Parent() ? GetRootParent(transform->Parent()) : transform;
}

std::string GetPathFromRoot(const Handle<Transform>& transform) { return GetPathFromTarget(transform, nullptr); }

std::string GetPathFromTarget(const Handle<Transform>& transform, const Handle<Transform>& root) {
  const Handle<Transform> parent = transform->Parent();
  // For A/B/C, the root A gives "B/C" and an empty root gives "A/B/C". Only parents are compared
  // with `root`, so passing the root itself as `transform` gives its path from the top.
  return parent && parent != root ? GetPathFromTarget(parent, root) + "/" + transform->Name() : transform->Name();
}

}  // namespace pulselane::TransformExtension
