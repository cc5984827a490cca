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

bool ScriptValue::LendToTable(lua_State* lua) const {
  if (IsLent(lua) || !Push(lua)) return false;
  lua_rawseti(lua, -2, reference_);
  lua_pushboolean(lua, false);  // nil would give the reference away
  lua_rawseti(lua, LUA_REGISTRYINDEX, reference_);
  return true;
}

void ScriptValue::RecallFromTable(lua_State* lua) const {
  if (!IsLent(lua)) return;
  lua_rawgeti(lua, -1, reference_);
  lua_rawseti(lua, LUA_REGISTRYINDEX, reference_);
}

bool ScriptValue::IsLent(lua_State* lua) const {
  if (!Push(lua)) return false;
  const bool isLent = lua_isboolean(lua, -1);
  lua_pop(lua, 1);
  return isLent;
}

}  // namespace pulselane
