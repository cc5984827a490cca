#include "hotupdate/interpreter/ScriptInstance.h"

#include <algorithm>

#include <lua.hpp>

#include "hotupdate/interpreter/CrossBindingAdaptor.h"
#include "hotupdate/interpreter/Stack.h"

namespace pulselane {
namespace {

/// With a table on top of the stack, pushes the plain field that an accessor names: its own, else its class's.
bool PushPlainField(lua_State* lua, const ScriptType& type, std::string_view getter) {
  const std::string_view name = getter.substr(script::kGetter.size());
  script::PushText(lua, name);
  if (lua_rawget(lua, -2) != LUA_TNIL) return true;
  lua_pop(lua, 1);
  return script::PushClassMember(lua, type, name);
}

}  // namespace

std::shared_ptr<ScriptInstance> ScriptInstance::Of(const Any& value) {
  if (const auto* adapted = value.Find<AdaptorInstance>()) return adapted->Instance();
  return value.Find<ScriptInstance>() ? value.As<std::shared_ptr<ScriptInstance>>() : nullptr;
}

std::shared_ptr<ScriptInstance> ScriptInstance::Require(const Any& value) {
  if (auto instance = Of(value)) return instance;
  throw InvalidCastError("A " + value.GetType().FullName() + " is no interpreted instance.");
}

template <class Work>
void ScriptInstance::WithTable(Work work) const {
  const auto domain = type_.Domain();
  if (!domain) return;
  domain->Enter([&](lua_State* lua) {
    if (script::PushInstance(lua, *this)) work(lua);
  });
}

std::string ScriptInstance::ToString() const {
  constexpr std::string_view kName = "ToString";
  if (IsRunning(kName) || !Defines(kName)) return type_.FullName();
  const RunningMark mark(const_cast<ScriptInstance&>(*this), kName);
  return Invoke(kName).ToString();
}

// The table and the counterpart each own this object, and this object owns the counterpart.
long ScriptInstance::CompiledOwnerCount() const {
  const long owners = weak_from_this().use_count();
  return counterpart_ ? std::max(owners - 2, 0L) + counterpart_.use_count() - 1 : owners - 1;
}

bool ScriptInstance::Defines(std::string_view member) const {
  bool defined = false;
  WithTable([&](lua_State* lua) {
    defined = script::PushClassMember(lua, type_, member) ||
              (member.starts_with(script::kGetter) && PushPlainField(lua, type_, member));
  });
  return defined;
}

bool ScriptInstance::IsRunning(std::string_view member) const {
  return std::ranges::find(running_, member) != running_.end();
}

ScriptFunction ScriptInstance::FindMethod(std::string_view name) const {
  ScriptFunction method;
  WithTable([&](lua_State* lua) {
    if (script::PushClassMember(lua, type_, name)) method = std::make_shared<ScriptValue>(lua, -1);
  });
  return method;
}

Any ScriptInstance::Invoke(std::string_view member, Arguments arguments, const Type* result) const {
  Any value;
  WithTable([&](lua_State* lua) {
    if (script::PushClassMember(lua, type_, member)) {
      lua_insert(lua, -2);
      value = script::Call(lua, 1, arguments, result);
    } else if (member.starts_with(script::kGetter)) {
      if (PushPlainField(lua, type_, member)) value = script::ToAny(lua, -1, result);
    } else if (member.starts_with(script::kSetter) && !arguments.empty()) {
      script::PushText(lua, member.substr(script::kSetter.size()));
      script::Push(lua, arguments.front());
      lua_rawset(lua, -3);
    }
  });
  return value;
}

Any ScriptInstance::Invoke(const ScriptValue& method, Arguments arguments, const Type* result) const {
  Any value;
  WithTable([&](lua_State* lua) {
    if (!method.Push(lua)) throw ArgumentError("The method is one of another domain.");
    lua_insert(lua, -2);
    value = script::Call(lua, 1, arguments, result);
  });
  return value;
}

}  // namespace pulselane
