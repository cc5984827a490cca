#include "base/object/Handle.h"

#include "base/Error.h"
#include "base/reflection/TypeName.h"

namespace pulselane {

void Entity::RequireAlive() const {
  if (IsDestroyed()) throw NullReferenceError("The " + ReadableName(typeid(*this)) + " has been destroyed.");
}

void detail::ThrowDeadHandle(const std::type_info& pointerType, bool wasSet) {
  std::string name = ReadableName(pointerType);
  name.pop_back();  // the '*'; a pointer type is passed because the target's own may be incomplete
  throw NullReferenceError("The " + name + (wasSet ? " has been destroyed." : " is missing."));
}

}  // namespace pulselane
