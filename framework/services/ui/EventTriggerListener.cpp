/*
 * Registers the listener's events and its `Get` by name for reflection, and finds or adds the
 * listener of an object.
 */
#include "framework/services/ui/EventTriggerListener.h"

#include "framework/services/scene/GameObjectExtension.h"

namespace pulselane {

// The compiler checks the member pointers but not the names beside them, so renaming a member
// leaves its registered name as it was.
void EventTriggerListener::Describe(TypeBuilder<EventTriggerListener>& type) {
  type.Base<Behaviour>()
      .StaticMethod("Get", &EventTriggerListener::Get)
      .Field("onClick", &EventTriggerListener::onClick)
      .Field("onDown", &EventTriggerListener::onDown)
      .Field("onDrag", &EventTriggerListener::onDrag)
      .Field("onEndDrag", &EventTriggerListener::onEndDrag)
      .Field("onScroll", &EventTriggerListener::onScroll)
      .Field("onEnter", &EventTriggerListener::onEnter)
      .Field("onExit", &EventTriggerListener::onExit)
      .Field("onUp", &EventTriggerListener::onUp)
      .Field("onSelect", &EventTriggerListener::onSelect)
      .Field("onUpdateSelect", &EventTriggerListener::onUpdateSelect);
}

Handle<EventTriggerListener> EventTriggerListener::Get(const Handle<SceneObject>& object) {
  return GameObjectExtension::GetOrAddComponent<EventTriggerListener>(object);
}

}  // namespace pulselane
