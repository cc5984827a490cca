/*
 * Copies object trees by creating all objects and components first and recording which copy
 * belongs to which original. Only then are the described fields copied, so a handle to a later
 * part of the tree already finds its counterpart in the record. The hooks run last, on finished
 * trees. A Cloner serves one operation, and several roots may share its record.
 */
#include <algorithm>
#include <unordered_map>

#include "base/Global.h"
#include "engine/scene/SceneObject.h"

namespace pulselane {

/// Copies object trees in three passes: the structure, then the members, then the hooks.
class Cloner {
 public:
  /// All three passes for one tree.
  SceneObject& Copy(const SceneObject& original, Transform* parent, bool keepWorldPlacement) {
    SceneObject* const copy = &CopyStructure(original, parent);
    CopyMembers();
    // This follows CopyMembers, which also writes the transform's own fields, and precedes the
    // hooks, so that they see the final placement.
    if (keepWorldPlacement) copy->GetTransform()->SetWorldPlacement(original.GetTransform()->WorldPlacement());
    RunHooks({&copy, 1});
    return *copy;
  }

  // Works only for a component of a tree that this cloner has copied; for others `at` throws.
  Component& CopyOf(const Component& original) const { return static_cast<Component&>(*copies_.at(&original)); }

  SceneObject& CopyStructure(const SceneObject& original, Transform* parent) {
    SceneObject& copy = SceneObject::CreateSilently(original.name_, parent, original.transform_->GetType());
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copies_[&original] = &copy;
    if (!firstCopy_) firstCopy_ = &copy;

    for (const auto& component : original.components_) {
      // The new object already has a transform of the original's type, so that one is paired with
      // the original's instead of attaching a second.
      Component& twin = component.get() == original.transform_
                            ? *copy.transform_
                            : copy.Attach(component->GetType().Create().As<std::shared_ptr<Component>>());
      copies_[component.get()] = &twin;
      components_.emplace_back(component.get(), &twin);
    }
    for (const Transform* child : original.Children()) {
      // The copy may have been placed below the original itself.
      if (&child->Owner() != firstCopy_) CopyStructure(child->Owner(), copy.transform_);
    }
    return copy;
  }

  void CopyMembers() {
    for (const auto& [original, copy] : components_) {
      Any target = copy;
      CopyFields(original->GetType(), original, target);
    }
  }

  static void RunHooks(std::span<SceneObject* const> roots) { SceneObject::Awaken(roots); }

 private:
  void CopyFields(const Type& type, const Any& source, Any& target) {
    for (const FieldInfo* field : ClonedFields(type)) {
      field->Set(target, Redirected(*field->ValueType, field->Get(source)));
    }
  }

  /// The value with each handle into the originals replaced by one into the copies.
  Any Redirected(const Type& type, Any value) {
    if (const Object* object = value.GetObject()) {
      const auto copy = copies_.find(object);
      // An object outside the copied trees is not in the record, so the copy goes on sharing it
      // with the original.
      return copy == copies_.end() ? value : Any(copy->second);
    }
    if (!value.HasValue() || !MayHoldHandles(type)) return value;
    if (type.Kind() == TypeKind::Struct) {
      // Source and target may be the same value, because each field is read and redirected before
      // it is written back.
      CopyFields(type, value, value);
      return value;
    }
    // The entries go into a new collection. The last generic argument is the type of a list's
    // entries or of a dictionary's values; the keys are kept as they are.
    Any collection = type.Create();
    type.ForEachEntry(value, [&](const Any& key, const Any& entry) {
      type.AddEntry(collection, key, Redirected(*type.GenericArguments().back(), entry));
    });
    return collection;
  }

  static bool MayHoldHandles(const Type& type, int depth = 0) {
    constexpr int kDeepestNesting = 4;  // ends the search in a struct that holds a list of its own kind
    // A handle at depth 0 answers false because Redirected has dealt with objects before it asks.
    // Inside a list or struct it answers true, and the container is gone through.
    if (type.IsEntity() || type.Kind() == TypeKind::Interface) return depth > 0;
    // A struct with a list of its own kind alternates between struct and list from depth 0 and is
    // given up at the list at depth 5.
    if (depth > kDeepestNesting) return false;
    if (type.Kind() == TypeKind::List || type.Kind() == TypeKind::Dictionary) {
      return MayHoldHandles(*type.GenericArguments().back(), depth + 1);
    }
    return type.Kind() == TypeKind::Struct && std::ranges::any_of(ClonedFields(type), [&](const FieldInfo* field) {
             return MayHoldHandles(*field->ValueType, depth + 1);
           });
  }

  static const std::vector<const FieldInfo*>& ClonedFields(const Type& type) {
    using Table = std::unordered_map<const Type*, std::vector<const FieldInfo*>>;
    // The list is worked out once per type. CopyFields may still be looping over one list while a
    // nested value adds another; that works because an unordered_map does not move its elements
    // when it grows.
    const auto [entry, added] = Global<Table, Cloner>::Get().try_emplace(&type);
    if (added) {
      std::ranges::copy_if(type.Fields(), std::back_inserter(entry->second), [](const FieldInfo* field) {
        return field->CanWrite() && !field->IsStatic && !field->Attributes.Find<NotCloned>();
      });
    }
    return entry->second;
  }

  std::unordered_map<const Object*, Object*> copies_;
  const SceneObject* firstCopy_ = nullptr;
  std::vector<std::pair<Component*, Component*>> components_;
};

Handle<SceneObject> Instantiate(const Handle<SceneObject>& original, const Handle<Transform>& parent,
                                bool keepWorldPlacement) {
  return &Cloner().Copy(*original, parent.GetOptional(), keepWorldPlacement);
}

Handle<Component> InstantiateComponent(const Component& original, const Handle<Transform>& parent,
                                       bool keepWorldPlacement) {
  Cloner cloner;
  // The whole object with its children is copied, and the record then leads to the counterpart of
  // the one component asked for.
  cloner.Copy(*original.GetSceneObject(), parent.GetOptional(), keepWorldPlacement);
  return &cloner.CopyOf(original);
}

std::vector<Handle<SceneObject>> InstantiateChildren(const Handle<SceneObject>& group) {
  Cloner cloner;
  std::vector<SceneObject*> copies;
  for (const Transform* child : group->GetTransform()->Children()) {
    // All structures come before any member, so a handle from one child to another, even a later
    // one, leads to the copy.
    copies.push_back(&cloner.CopyStructure(child->Owner(), nullptr));
  }
  cloner.CopyMembers();
  Cloner::RunHooks(copies);
  return {copies.begin(), copies.end()};
}

}  // namespace pulselane
