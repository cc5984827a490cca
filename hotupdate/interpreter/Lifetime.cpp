// The collector cannot see into compiled objects, so whatever they hold of a script's is pinned. That alone would keep
// every cycle through a container for good: a model whose list has items that know the model, say.
//
// So a container that only its box owns lends its content to the box. The content is unpinned, and hangs from the box,
// where the collector finds it. Nothing can reach such a container but through the box, which recalls the loans first.

#include <unordered_map>

#include <lua.hpp>

#include "hotupdate/interpreter/CrossBindingAdaptor.h"
#include "hotupdate/interpreter/Stack.h"

namespace pulselane::script {
namespace {

/// What the containers have lent in one pass.
struct Loans {
  std::unordered_map<const ScriptInstance*, long> OwnersOfInstance;
  std::size_t NewValues = 0;
};

int Unlink(lua_State* lua) {
  const auto instance = std::exchange(*ToBox(lua, 1), {}).As<std::shared_ptr<ScriptInstance>>();
  instance->SetCounterpart(nullptr);
  // A script's own finaliser may have handed the table to compiled code just before.
  lua_pushnil(lua);
  SetEntry(lua, Table::PinnedTables, instance.get(), -1);
  return 0;
}

Box& BoxAt(lua_State* lua, int index) { return *static_cast<Box*>(lua_touserdata(lua, index)); }

bool HasOneOwner(const Object& object) { return object.weak_from_this().use_count() == 1; }

const ScriptInstance* InstanceBehind(const Object& object) {
  const auto* counterpart = dynamic_cast<const AdaptorInstance*>(&object);
  return counterpart ? counterpart->Instance().get() : dynamic_cast<const ScriptInstance*>(&object);
}

/// Lends the content of the box on top.
void Lend(lua_State* lua, Loans& loans) {
  Box& box = BoxAt(lua, -1);
  if (!box.ListContent || !HasOneOwner(*box.Value.GetObject())) return;
  box.HasLoans = true;
  lua_getiuservalue(lua, -1, 1);
  box.ListContent(*box.Value.GetObject(), [&](const Object& held) {
    if (const auto* value = dynamic_cast<const ScriptValue*>(&held)) {
      loans.NewValues += HasOneOwner(held) && value->LendToTable(lua);
    } else if (const auto* instance = InstanceBehind(held); PushEntry(lua, Table::TableOfInstance, instance)) {
      lua_rawsetp(lua, -2, instance);
      ++loans.OwnersOfInstance[instance];
    }
  });
  lua_pop(lua, 1);
}

Loans LendAll(lua_State* lua) {
  Loans loans;
  PushTable(lua, Table::BoxOfObject);
  for (lua_pushnil(lua); lua_next(lua, -2); lua_pop(lua, 1)) Lend(lua, loans);
  lua_pop(lua, 1);
  return loans;
}

/// In place: making a new table could start a pass of the collector.
void ClearTableOnTop(lua_State* lua) {
  for (lua_pushnil(lua); lua_next(lua, -2); lua_pop(lua, 1)) {
    lua_pushvalue(lua, -2);
    lua_pushnil(lua);
    lua_rawset(lua, -5);
  }
}

}  // namespace

void OpenLifetime(lua_State* lua) {
  PushMetatable(lua, {{"__gc", Unlink}});
  KeepTable(lua, Table::LinkMetatable);
}

void LinkInstance(lua_State* lua, const std::shared_ptr<ScriptInstance>& instance) {
  PushBox(lua, instance, Table::LinkMetatable);
  SetUnderTable(lua, Table::LinkOfTable);
  PushTable(lua, Table::InstanceMetatable);
  lua_setmetatable(lua, -2);
  SetEntry(lua, Table::TableOfInstance, instance.get(), -1);
  SetEntry(lua, Table::PinnedTables, instance.get(), -1);
}

bool PushInstance(lua_State* lua, const ScriptInstance& instance) {
  if (!PushEntry(lua, Table::TableOfInstance, &instance)) return false;
  SetEntry(lua, Table::PinnedTables, &instance, -1);  // compiled code may have come by it through a weak pointer
  return true;
}

void PrepareLoans(lua_State* lua) {
  Box& box = BoxAt(lua, -1);
  const ContentLister lister = box.Value.HasValue() ? DomainOf(lua).ContentListerFor(box.Value.GetType()) : nullptr;
  if (!lister) return;
  lua_newtable(lua);
  lua_setiuservalue(lua, -2, 1);
  box.ListContent = lister;
}

void RecallLoans(lua_State* lua, int index) {
  Box& box = BoxAt(lua, index);
  if (!std::exchange(box.HasLoans, false) || !box.Value.HasValue()) return;
  lua_getiuservalue(lua, index, 1);
  box.ListContent(*box.Value.GetObject(), [lua](const Object& held) {
    if (const auto* value = dynamic_cast<const ScriptValue*>(&held)) {
      value->RecallFromTable(lua);
    } else if (const auto* instance = InstanceBehind(held); instance && PushInstance(lua, *instance)) {
      lua_pop(lua, 1);  // pushing has pinned it
    }
  });
  ClearTableOnTop(lua);
  lua_pop(lua, 1);
}

std::size_t UnpinUnheld(lua_State* lua) {
  const Loans loans = LendAll(lua);
  std::size_t count = loans.NewValues;
  PushTable(lua, Table::PinnedTables);
  for (lua_pushnil(lua); lua_next(lua, -2); lua_pop(lua, 1)) {
    const auto* instance = static_cast<const ScriptInstance*>(lua_touserdata(lua, -2));
    const auto lent = loans.OwnersOfInstance.find(instance);
    if (instance->CompiledOwnerCount() > (lent == loans.OwnersOfInstance.end() ? 0 : lent->second)) continue;
    lua_pushnil(lua);
    lua_rawsetp(lua, -4, instance);
    ++count;
  }
  lua_pop(lua, 1);
  return count;
}

}  // namespace pulselane::script
