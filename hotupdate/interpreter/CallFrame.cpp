#include "hotupdate/interpreter/CallFrame.h"

#include <lua.hpp>

#include "hotupdate/interpreter/Stack.h"

namespace pulselane {

ScriptDomain& CallFrame::Domain() const { return script::DomainOf(lua_); }

Any CallFrame::Argument(int index, const Type* wanted) const {
  return index < count_ ? script::ToAny(lua_, index + 1, wanted) : Any();
}

std::string CallFrame::Text(int index) const { return index < count_ ? script::ToText(lua_, index + 1) : "nil"; }

}  // namespace pulselane
