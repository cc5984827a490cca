#include "base/object/Object.h"

#include "base/reflection/Type.h"

namespace pulselane {

const Type& Object::GetType() const { return detail::FindCompiledType(typeid(*this)); }

std::string Object::ToString() const { return GetType().FullName(); }

}  // namespace pulselane
