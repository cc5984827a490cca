#pragma once

#include "engine/scene/SceneObject.h"

namespace pulselane {

class CallFrame;
class ScriptDomain;
class ScriptInstance;

/// The handlers that add and find components, interpreted ones among them.
namespace ComponentRedirections {

/// The scene object of an interpreted component, which its compiled counterpart is on. Nothing for an instance of a
/// class that is no component.
Handle<SceneObject> FindGOFromHotClass(const ScriptInstance& instance);

/// Adds a component of a compiled class, or an interpreted one on its adaptor, which is then created and constructed.
Any addComponent(SceneObject& object, const Type& type, const ScriptDomain& domain);
/// The component of `type` on a scene object, on a component's, or on that of an interpreted component; nothing for
/// any other target, which is logged.
Any getComponent(const Any& target, const Type& type);

void AddComponent(CallFrame& call);
void GetComponent(CallFrame& call);
void GetOrAddComponent(CallFrame& call);
/// Takes a scene object and a name: that of a compiled component, or the end of an interpreted class's full name.
void GetComponentByName(CallFrame& call);

}  // namespace ComponentRedirections
}  // namespace pulselane
