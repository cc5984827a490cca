/*
 * Serves what scripts do with blocks, from indexing to arithmetic, out of the member list of their
 * binder. `InstallBinder` files one metatable per binder in the registry, and `PushBlock` gives it
 * to the new block, so installing has to come first. Indexing looks for a field before it looks
 * for a member, and a function found there becomes a closure that carries its overloads. Calls,
 * properties and operators end in `Run`, which picks an overload through a `ValueStack`.
 */
#include "hotupdate/interpreter/ValueTypeBinder.h"

#include <algorithm>

#include <fmt/format.h>
#include <lua.hpp>

#include "hotupdate/interpreter/Stack.h"

namespace pulselane {

// With slot 0 at index 2 and a stack top of 4, this gives 3. With nothing from `first_` on, it
// gives 0.
int ValueStack::Count() const { return lua_gettop(lua_) - first_ + 1; }

bool ValueStack::IsNumber(int slot) const { return lua_type(lua_, first_ + slot) == LUA_TNUMBER; }

float ValueStack::Number(int slot) const {
  return IsNumber(slot) ? static_cast<float>(lua_tonumber(lua_, first_ + slot)) : Boxed(slot).Ref<float>();
}

const ValueBlock* ValueStack::FindBlock(int slot, const Type& type) const {
  const script::Block* block = script::ToBlock(lua_, first_ + slot);
  return block && block->Binder->ValueType() == type ? &block->Fields : nullptr;
}

bool ValueStack::HoldsValue(int slot, const Type& type) const {
  const Any* box = script::ToBox(lua_, first_ + slot);
  return box ? type.IsInstance(*box) : FindBlock(slot, type) != nullptr;
}

Any ValueStack::Boxed(int slot) const { return script::ToAny(lua_, first_ + slot); }

void ValueStack::Push(float number) { lua_pushnumber(lua_, number); }

void ValueStack::Push(bool flag) { lua_pushboolean(lua_, flag); }

void ValueStack::PushBlock(const ValueTypeBinder& binder, const ValueBlock& block) {
  script::PushBlock(lua_, binder, block);
}

void ValueStack::PushBoxed(Any value) { script::PushBox(lua_, std::move(value)); }

namespace script {
namespace {

using Overloads = std::span<const BinderMember>;

constexpr std::string_view kEquality = "__eq";

// Gives the first unbroken run of members with the name: for add, add, mul, the name add gives
// two. The span is empty when none has it, and points into the binder's own list.
Overloads FindMember(const ValueTypeBinder& binder, std::string_view name) {
  const Overloads members = binder.Members();
  const auto first = std::ranges::find(members, name, &BinderMember::Name);
  return {first, std::find_if(first, members.end(), [&](const BinderMember& member) { return member.Name != name; })};
}

int Run(lua_State* lua, const ValueTypeBinder& binder, Overloads overloads, int first) {
  ValueStack stack(lua, first);
  const auto fitting = std::ranges::find_if(overloads, [&](const BinderMember& member) { return member.Fits(stack); });
  if (fitting != overloads.end()) {
    fitting->Run(binder, stack);
  } else if (overloads.front().Name == kEquality) {
    // Lua also asks `__eq` about two userdata of different types, so a block may be compared with
    // something else. That is an answer, not an error.
    stack.Push(false);
  } else {
    overloads.front().Run(binder, stack);  // reports the argument that is missing or of another type
    throw ArgumentError(fmt::format("{} was given too many arguments.", overloads.front().Name));
  }
  return 1;
}

int CallMember(lua_State* lua) {
  const auto* binder = static_cast<const ValueTypeBinder*>(lua_touserdata(lua, lua_upvalueindex(1)));
  const auto* first = static_cast<const BinderMember*>(lua_touserdata(lua, lua_upvalueindex(2)));
  return Run(lua, *binder, {first, static_cast<std::size_t>(lua_tointeger(lua, lua_upvalueindex(3)))}, 1);
}

void PushFunction(lua_State* lua, const ValueTypeBinder& binder, Overloads overloads) {
  PushPointer(lua, &binder);
  // The closure keeps bare addresses, so the binder and its member list must outlive it.
  // `CallMember` reads the three upvalues in this order.
  PushPointer(lua, overloads.data());
  lua_pushinteger(lua, std::ssize(overloads));
  lua_pushcclosure(lua, Guarded<CallMember>, 3);
}

/// `value:init(...)`: runs a constructor on a value that exists.
int Reconstruct(lua_State* lua) {
  const ValueTypeBinder* binder = BinderAt(lua, 1);
  if (!binder) throw InvalidCastError("Only a bound value can be constructed in place.");
  Run(lua, *binder, FindMember(*binder, kNew), 2);
  if (Block* block = ToBlock(lua, 1)) {
    // The fields are copied into the existing block, so every variable that refers to it sees the
    // change.
    block->Fields = ToBlock(lua, -1)->Fields;
  } else {
    *ToBox(lua, 1) = ToAny(lua, -1);
  }
  return 0;
}

/// The field that the key at index 2 names in the block at index 1, or null.
float* FindField(lua_State* lua) {
  Block& block = *ToBlock(lua, 1);
  const std::string_view name = ToName(lua, 2);
  // Cutting the letters to the field count hides z and w from a type with two fields. The length
  // check below is needed because `find` also gives 0 for "xy" and for an empty name.
  const std::size_t field = std::string_view("xyzw", block.Binder->FieldCount()).find(name);
  return name.size() == 1 && field != std::string_view::npos ? &block.Fields[field] : nullptr;
}

int IndexBlock(lua_State* lua) {
  if (const float* field = FindField(lua)) {
    lua_pushnumber(lua, *field);
  } else if (const ValueTypeBinder& binder = *BinderAt(lua, 1); !PushBinderMember(lua, binder)) {
    ThrowNoMember(binder.ValueType(), ToName(lua, 2));
  }
  return 1;
}

int AssignBlock(lua_State* lua) {
  float* field = FindField(lua);
  if (!field) ThrowNoMember(BinderAt(lua, 1)->ValueType(), ToName(lua, 2));
  *field = ValueStack(lua, 3).Parse<float>(0);
  return 0;
}

}  // namespace

void InstallBinder(lua_State* lua, const ValueTypeBinder& binder) {
  PushMetatable(lua, {{"__index", Guarded<IndexBlock>}, {"__newindex", Guarded<AssignBlock>}});
  for (const BinderMember& member : binder.Members()) {
    // Lua looks for metamethods in the metatable itself and not through `__index`, so operators
    // have to be put there.
    if (!member.Name.starts_with("__")) continue;
    PushText(lua, member.Name);
    PushFunction(lua, binder, FindMember(binder, member.Name));
    lua_rawset(lua, -3);
  }
  lua_rawsetp(lua, LUA_REGISTRYINDEX, &binder);
}

void PushBlock(lua_State* lua, const ValueTypeBinder& binder, const ValueBlock& fields) {
  new (lua_newuserdatauv(lua, sizeof(Block), 0)) Block{{&binder}, fields};
  lua_rawgetp(lua, LUA_REGISTRYINDEX, &binder);
  lua_setmetatable(lua, -2);
}

const ValueTypeBinder* BinderAt(lua_State* lua, int index) {
  if (const Block* block = ToBlock(lua, index)) return block->Binder;
  const Any* box = ToBox(lua, index);
  return box && box->HasValue() ? DomainOf(lua).BinderFor(box->GetType()) : nullptr;
}

bool PushBinderMember(lua_State* lua, const ValueTypeBinder& binder) {
  const std::string_view name = ToName(lua, 2);
  const Overloads overloads = FindMember(binder, name);
  if (name == ScriptInstance::kConstructor) {
    lua_pushcfunction(lua, Guarded<Reconstruct>);
  } else if (overloads.empty()) {
    return false;
  } else if (overloads.front().IsProperty) {
    // A property takes the value alone or nothing, and `Fits` compares the exact count. The key
    // goes, and so does the table of a type: (value, key) leaves one argument, (type, key) leaves
    // none.
    lua_settop(lua, lua_istable(lua, 1) ? 0 : 1);
    Run(lua, binder, overloads, 1);
  } else {
    PushFunction(lua, binder, overloads);
  }
  return true;
}

int CallBinderMember(lua_State* lua, const ValueTypeBinder& binder, std::string_view name) {
  const Overloads overloads = FindMember(binder, name);
  if (overloads.empty()) ThrowNoMember(binder.ValueType(), name);
  return Run(lua, binder, overloads, 1);
}

}  // namespace script
}  // namespace pulselane
