#include "hotupdate/redirections/ComponentRedirections.h"

#include <algorithm>

#include "base/Debug.h"
#include "framework/services/log/Log.h"
#include "hotupdate/adaptors/ComponentAdapter.h"
#include "hotupdate/interpreter/ScriptDomain.h"

namespace pulselane::ComponentRedirections {
namespace {

/// For a component class that has an adaptor of its own.
void RunCreation(const Type& adaptorClass, ScriptInstance& instance) {
  if (const MethodInfo* creation = adaptorClass.FindMethod(ScriptedBehaviour::kCreation)) {
    creation->Invoke(instance.Counterpart());
  } else if (instance.Defines(ScriptedBehaviour::kCreation)) {
    instance.Invoke(ScriptedBehaviour::kCreation);
  } else {
    Log::Error(instance.GetType().FullName() + "不包含Awake方法，无法激活，已跳过");
  }
}

Any AddInterpreted(SceneObject& object, const ScriptType& type, const ScriptDomain& domain) {
  if (!type.IsAssignableTo(TypeOf<Component>())) throw InvalidCastError(type.FullName() + " is no component.");
  const CrossBindingAdaptor* adaptor = domain.AdaptorFor(type);
  const Type& adaptorClass = adaptor ? adaptor->InstanceType() : TypeOf<ComponentAdapter::Adaptor>();
  auto instance = type.NewBareInstance();

  const Handle<Component> component = object.AddComponent(adaptorClass);
  component.As<AdaptorInstance>()->SetAppDomain(type.Domain());
  component.As<AdaptorInstance>()->SetInstance(instance);
  instance->SetCounterpart(SharedFrom(component.Get()));
  if (const auto behaviour = component.As<ComponentAdapter::Adaptor>()) {
    behaviour->Deliver(ScriptedBehaviour::kCreation);
  } else {
    RunCreation(adaptorClass, *instance);
  }
  instance->Construct();
  return instance;
}

/// The object that a target names: itself, a component's object, or that of an interpreted component. Nothing for an
/// interpreted instance of another class, and for any other target, which is also logged.
Handle<SceneObject> SceneObjectOf(const Any& target) {
  if (target.Find<SceneObject>()) return target.As<Handle<SceneObject>>();
  if (const auto* component = target.Find<Component>()) return component->GetSceneObject();
  if (const auto instance = ScriptInstance::Of(target)) return FindGOFromHotClass(*instance);
  Debug::LogError("[GetComponent错误] 不支持的参数类型：" + target.GetType().FullName() +
                  "，请传入场景对象或脚本组件类的对象");
  return nullptr;
}

}  // namespace

Any addComponent(SceneObject& object, const Type& type, const ScriptDomain& domain) {
  const ScriptType* interpreted = ScriptType::From(&type);
  return interpreted ? AddInterpreted(object, *interpreted, domain) : object.AddComponent(type);
}

// A counterpart is of its interpreted class to reflection, so the engine's own search finds both kinds.
Any getComponent(const Any& target, const Type& type) {
  const Handle<SceneObject> object = SceneObjectOf(target);
  return object ? object->GetComponent(type) : Any();
}

Handle<SceneObject> FindGOFromHotClass(const ScriptInstance& instance) {
  if (!instance.GetType().IsAssignableTo(TypeOf<Component>())) return nullptr;
  const auto* component = dynamic_cast<const Component*>(instance.Counterpart().get());
  return component ? component->GetSceneObject() : nullptr;
}

void AddComponent(CallFrame& call) {
  call.Return(addComponent(call.Ref<SceneObject>(0), call.Generic(), call.Domain()));
}

void GetComponent(CallFrame& call) { call.Return(getComponent(call.Argument(0), call.Generic())); }

void GetOrAddComponent(CallFrame& call) {
  const Any found = getComponent(call.Argument(0), call.Generic());
  call.Return(found.HasValue() ? found : addComponent(call.Ref<SceneObject>(0), call.Generic(), call.Domain()));
}

void GetComponentByName(CallFrame& call) {
  const auto components = call.Ref<SceneObject>(0).Components();
  const auto name = call.As<std::string>(1);
  // Compiled components only: an interpreted one is of a compiled base class too, but is found by its own name below.
  for (const auto& component : components) {
    if (ScriptType::From(&component->GetType())) continue;
    for (const Type* type = &component->GetType(); type; type = type->Base()) {
      if (type->Name() == name) return call.Return(component.get());
    }
  }

  const auto loaded = call.Domain().LoadedTypes();
  const auto named = std::ranges::find_if(loaded, [&](const Type* type) { return type->FullName().ends_with(name); });
  if (named == loaded.end()) return;
  for (const auto& component : components) {
    if (&component->GetType() == *named) return call.Return(component.get());
  }
}

}  // namespace pulselane::ComponentRedirections
