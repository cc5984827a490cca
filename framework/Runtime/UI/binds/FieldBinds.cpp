#include "framework/Runtime/UI/binds/FieldBinds.h"

#include <fmt/format.h>

#include "framework/services/log/Log.h"

namespace pulselane {

// Kept on purpose: the message names the component's own class, as a bind has no component class of its own, and the
// value type by its registered name.
void detail::ReportMissingWrapper(BindType direction, const Handle<Object>& component, const Type& data) {
  const bool oneWay = direction == BindType::OnWay;
  Log::Assert(false,
              fmt::format("{0} can not found wrapper , check if the folder(Runtime/UI/Wrap) has {1} wrapper or "
                          "{1} implements {2}<{3}> interface",
                          oneWay ? "_propChangeCb != null ," : "",
                          component ? component->GetType().Name() : std::string("null"),
                          oneWay ? "IFieldChangeCb" : "IComponentEvent", data.Name()),
              {});
}

}  // namespace pulselane
