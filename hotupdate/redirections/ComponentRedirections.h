#pragma once

namespace pulselane {

class CallFrame;

/// The handlers that add and find components, interpreted ones among them.
namespace ComponentRedirections {

void AddComponent(CallFrame& call);
void GetComponent(CallFrame& call);
void GetOrAddComponent(CallFrame& call);
/// Takes a scene object and a name: that of a compiled component, or the end of an interpreted class's full name.
void GetComponentByName(CallFrame& call);

}  // namespace ComponentRedirections
}  // namespace pulselane
