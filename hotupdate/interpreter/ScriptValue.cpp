#include "hotupdate/interpreter/ScriptValue.h"

#include <lua.hpp>

#include "hotupdate/interpreter/Stack.h"

namespace pulselane {

ScriptValue::ScriptValue(lua_State* lua, int index) : domain_(WeakFrom(&script::DomainOf(lua))) {
  lua_pushvalue(lua, index);
  reference_ = luaL_ref(lua, LUA_REGISTRYINDEX);
}

ScriptValue::~ScriptValue() {
  if (const auto domain = domain_.lock()) domain->Release(reference_);
}

Any ScriptValue::Call(Arguments arguments, const Type* result) const {
  const auto domain = domain_.lock();
  if (!domain) throw ObjectDisposedError("ScriptDomain");
  Any value;
  domain->Enter([&](lua_State* lua) {
    Push(lua);
    value = script::Call(lua, 0, arguments, result);
  });
  return value;
}

bool ScriptValue::Push(lua_State* lua) const {
  if (domain_.lock().get() != &script::DomainOf(lua)) return false;
  lua_rawgeti(lua, LUA_REGISTRYINDEX, reference_);
  return true;
}

}  // namespace pulselane
