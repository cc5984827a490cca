#pragma once

#include "engine/scene/SceneObject.h"

namespace pulselane {

class CallFrame;
class ScriptInstance;

/// The handlers that add and find components, interpreted ones among them.
namespace ComponentRedirections {

/// The scene object of an interpreted component, which its compiled counterpart is on. Nothing for an instance of a
/// class that is no component.
Handle<SceneObject> FindGOFromHotClass(const ScriptInstance& instance);

void AddComponent(CallFrame& call);
void GetComponent(CallFrame& call);
void GetOrAddComponent(CallFrame& call);
/// Takes a scene object and a name: that of a compiled component, or the end of an interpreted class's full name.
void GetComponentByName(CallFrame& call);

}  // namespace ComponentRedirections
}  // namespace pulselane
