#include "hotupdate/interpreter/Stack.h"

#include <fmt/format.h>
#include <lua.hpp>

#include "base/async/Routine.h"
#include "base/object/AnyNumber.h"

namespace pulselane::script {
namespace {

constexpr int kWorkingSlots = 8;
constexpr int kDeepestListedCall = 40;

const void* KeyOf(Table table) {
  static char keys[static_cast<int>(Table::Count)];
  return &keys[static_cast<int>(table)];
}

/// The userdata that is filed under the table at `index`, or null.
void* FindUnderTable(lua_State* lua, Table table, int index) {
  if (!lua_istable(lua, index)) return nullptr;
  lua_pushvalue(lua, index);
  PushTable(lua, table);
  lua_insert(lua, -2);
  lua_rawget(lua, -2);
  void* const found = lua_touserdata(lua, -1);
  lua_pop(lua, 2);
  return found;
}

int Show(lua_State* lua) {
  const ScriptInstance* instance = ToInstance(lua, 1);
  PushText(lua, instance ? instance->ToString() : ToAny(lua, 1).ToString());
  return 1;
}

bool PushNumber(lua_State* lua, const Any& value) {
  return VisitNumber(value, [&]<class T>(T number) {
    if constexpr (std::floating_point<T>) {
      lua_pushnumber(lua, number);
    } else {
      lua_pushinteger(lua, static_cast<lua_Integer>(number));
    }
  });
}

void PushCollection(lua_State* lua, const Any& collection, const Type& type) {
  lua_newtable(lua);
  type.ForEachEntry(collection, [&](const Any& key, const Any& entry) {
    Push(lua, type.Kind() == TypeKind::List ? Any(key.As<int>() + 1) : key);
    Push(lua, entry);
    lua_rawset(lua, -3);
  });
}

void PushObject(lua_State* lua, const Any& value) {
  if (const auto instance = ScriptInstance::Of(value); instance && PushInstance(lua, *instance)) return;
  if (const auto* held = value.Find<ScriptValue>(); held && held->Push(lua)) return;
  if (PushEntry(lua, Table::BoxOfObject, value.GetObject())) {
    if (ToBox(lua, -1)->GetObject() == value.GetObject()) return;
    lua_pop(lua, 1);  // the box of a destroyed entity that had this address
  }
  PushBox(lua, value.Find<Entity>() ? Any(value.GetObject()) : value);  // an entity is held by handle only
  PrepareLoans(lua);
  SetEntry(lua, Table::BoxOfObject, value.GetObject(), -1);
}

Any ToNumber(lua_State* lua, int index, const Type* wanted) {
  int isWhole = 0;
  const std::int64_t whole = lua_tointegerx(lua, index, &isWhole);
  if (wanted && wanted->Kind() == TypeKind::Enum && isWhole) return wanted->EnumFromInteger(whole);

  Any number;
  if (wanted && wanted->Kind() == TypeKind::Primitive) {
    AnyNumberType([&]<class T>(T) {
      if (!wanted->Is<T>()) return false;
      if constexpr (std::floating_point<T>) {
        number = static_cast<T>(lua_tonumber(lua, index));
      } else if (isWhole && std::in_range<T>(whole)) {
        number = static_cast<T>(whole);
      }
      return true;
    });
  }
  if (number.HasValue()) return number;
  if (!lua_isinteger(lua, index)) return lua_tonumber(lua, index);
  return std::in_range<int>(whole) ? Any(static_cast<int>(whole)) : Any(whole);
}

Any ToCollection(lua_State* lua, int index, const Type& type) {
  Any collection = type.Create();
  const Type* entryType = type.GenericArguments().back();
  if (type.Kind() == TypeKind::List) {
    for (lua_Unsigned position = 1; position <= lua_rawlen(lua, index); ++position, lua_pop(lua, 1)) {
      lua_rawgeti(lua, index, static_cast<lua_Integer>(position));
      type.AddEntry(collection, {}, ToAny(lua, -1, entryType));
    }
  } else {
    for (lua_pushnil(lua); lua_next(lua, index); lua_pop(lua, 1)) {
      type.AddEntry(collection, ToAny(lua, -2, type.GenericArguments().front()), ToAny(lua, -1, entryType));
    }
  }
  return collection;
}

Any FromInstance(ScriptInstance& instance, const Type* wanted) {
  if (!instance.Counterpart() || (wanted && wanted->Is<ScriptInstance>())) return &instance;
  const Any counterpart = instance.Counterpart().get();
  const bool asRoutine = wanted && wanted->Is<Routine>() && counterpart.Find<IEnumerator>();
  return asRoutine ? Any(Routine(counterpart.As<std::shared_ptr<IEnumerator>>())) : counterpart;
}

Any FromTable(lua_State* lua, int index, const Type* wanted) {
  if (ScriptInstance* instance = ToInstance(lua, index)) {
    Any value = FromInstance(*instance, wanted);
    SetEntry(lua, Table::PinnedTables, instance, index);
    return value;
  }
  if (const Type* type = ToType(lua, index)) return type;
  if (wanted && (wanted->Kind() == TypeKind::List || wanted->Kind() == TypeKind::Dictionary)) {
    return ToCollection(lua, index, *wanted);
  }
  return std::make_shared<ScriptValue>(lua, index);
}

Any FromFunction(lua_State* lua, int index, const Type* wanted) {
  auto function = std::make_shared<ScriptValue>(lua, index);
  const bool asDelegate = wanted && wanted->Kind() == TypeKind::Struct;  // as which reflection sees a std::function
  return asDelegate ? DomainOf(lua).Delegates().Convert(std::move(function), *wanted) : Any(function);
}

}  // namespace

ScriptDomain& DomainOf(lua_State* lua) { return **static_cast<ScriptDomain**>(lua_getextraspace(lua)); }

void OpenTables(lua_State* lua) {
  static constexpr std::pair<Table, const char*> kWeakness[] = {
      {Table::TypeOfTable, ""},      {Table::TableOfType, ""},  {Table::LinkOfTable, "k"},
      {Table::TableOfInstance, "v"}, {Table::PinnedTables, ""}, {Table::BoxOfObject, "v"}};
  for (const auto& [table, mode] : kWeakness) {
    lua_newtable(lua);
    lua_newtable(lua);
    lua_pushstring(lua, mode);
    lua_setfield(lua, -2, "__mode");
    lua_setmetatable(lua, -2);
    KeepTable(lua, table);
  }
}

void PushTable(lua_State* lua, Table table) { lua_rawgetp(lua, LUA_REGISTRYINDEX, KeyOf(table)); }

void KeepTable(lua_State* lua, Table table) { lua_rawsetp(lua, LUA_REGISTRYINDEX, KeyOf(table)); }

bool PushEntry(lua_State* lua, Table table, const void* key) {
  PushTable(lua, table);
  const bool found = lua_rawgetp(lua, -1, key) != LUA_TNIL;
  lua_remove(lua, -2);
  if (!found) lua_pop(lua, 1);
  return found;
}

void SetEntry(lua_State* lua, Table table, const void* key, int index) {
  lua_pushvalue(lua, index);
  PushTable(lua, table);
  lua_insert(lua, -2);
  lua_rawsetp(lua, -2, key);
  lua_pop(lua, 1);
}

void SetUnderTable(lua_State* lua, Table table) {
  PushTable(lua, table);
  lua_pushvalue(lua, -3);
  lua_pushvalue(lua, -3);
  lua_rawset(lua, -3);
  lua_pop(lua, 2);
}

void PushMetatable(lua_State* lua, std::initializer_list<Entry> entries) {
  lua_newtable(lua);
  lua_pushboolean(lua, false);
  lua_setfield(lua, -2, "__metatable");
  lua_pushcfunction(lua, Guarded<Show>);
  lua_setfield(lua, -2, "__tostring");
  for (const auto& [name, function] : entries) {
    lua_pushcfunction(lua, function);
    lua_setfield(lua, -2, name);
  }
}

void Push(lua_State* lua, const Any& value) {
  luaL_checkstack(lua, kWorkingSlots, nullptr);
  if (!value.HasValue()) return lua_pushnil(lua);
  if (const auto* text = value.Find<std::string>()) return PushText(lua, *text);
  if (const bool* flag = value.Find<bool>()) return lua_pushboolean(lua, *flag);
  if (const auto* type = value.Find<const Type*>()) return PushType(lua, **type);

  const Type& type = value.GetType();
  if (type.Kind() == TypeKind::Primitive && PushNumber(lua, value)) return;
  if (type.Kind() == TypeKind::Enum) return lua_pushinteger(lua, type.EnumToInteger(value));
  if (type.Kind() == TypeKind::List || type.Kind() == TypeKind::Dictionary) return PushCollection(lua, value, type);
  if (value.GetObject()) return PushObject(lua, value);
  const ValueTypeBinder* binder = DomainOf(lua).BinderFor(type);
  binder ? PushBlock(lua, *binder, binder->Write(value)) : PushBox(lua, value);
}

void PushText(lua_State* lua, std::string_view text) { lua_pushlstring(lua, text.data(), text.size()); }

void PushPointer(lua_State* lua, const void* pointer) { lua_pushlightuserdata(lua, const_cast<void*>(pointer)); }

void PushBox(lua_State* lua, Any value, Table metatable) {
  new (lua_newuserdatauv(lua, sizeof(Box), 1)) Box{{}, std::move(value)};
  PushTable(lua, metatable);
  lua_setmetatable(lua, -2);
}

void PushType(lua_State* lua, const Type& type) {
  if (PushEntry(lua, Table::TableOfType, &type)) return;
  lua_newtable(lua);
  PushTable(lua, Table::TypeMetatable);
  lua_setmetatable(lua, -2);
  LinkType(lua, type);
}

void LinkType(lua_State* lua, const Type& type) {
  SetEntry(lua, Table::TableOfType, &type, -1);
  PushPointer(lua, &type);
  SetUnderTable(lua, Table::TypeOfTable);
}

Any ToAny(lua_State* lua, int index, const Type* wanted) {
  index = lua_absindex(lua, index);
  luaL_checkstack(lua, kWorkingSlots, nullptr);
  switch (lua_type(lua, index)) {
    case LUA_TNONE:
    case LUA_TNIL: return {};
    case LUA_TBOOLEAN: return lua_toboolean(lua, index) != 0;
    case LUA_TNUMBER: return ToNumber(lua, index, wanted);
    case LUA_TSTRING: return ToName(lua, index);
    case LUA_TTABLE: return FromTable(lua, index, wanted);
    case LUA_TFUNCTION: return FromFunction(lua, index, wanted);
    case LUA_TUSERDATA: {
      if (const Block* block = ToBlock(lua, index)) return block->Binder->Read(block->Fields);
      RecallLoans(lua, index);
      return *ToBox(lua, index);
    }
    default: return std::make_shared<ScriptValue>(lua, index);
  }
}

std::string ToText(lua_State* lua, int index) {
  luaL_tolstring(lua, index, nullptr);
  std::string text(ToName(lua, -1));
  lua_pop(lua, 1);
  return text;
}

std::string_view ToName(lua_State* lua, int index) {
  std::size_t size = 0;
  const char* text = lua_type(lua, index) == LUA_TSTRING ? lua_tolstring(lua, index, &size) : "";
  return {text, size};
}

Any* ToBox(lua_State* lua, int index) {
  auto* data = static_cast<Userdata*>(lua_touserdata(lua, index));
  return data && !data->Binder ? &static_cast<Box*>(data)->Value : nullptr;
}

Block* ToBlock(lua_State* lua, int index) {
  auto* data = static_cast<Userdata*>(lua_touserdata(lua, index));
  return data && data->Binder ? static_cast<Block*>(data) : nullptr;
}

const Type* ToType(lua_State* lua, int index) {
  return static_cast<const Type*>(FindUnderTable(lua, Table::TypeOfTable, index));
}

ScriptInstance* ToInstance(lua_State* lua, int index) {
  auto* link = static_cast<Box*>(FindUnderTable(lua, Table::LinkOfTable, index));
  return link ? link->Value.Find<ScriptInstance>() : nullptr;
}

void Compile(lua_State* lua, std::string_view text, const std::string& chunkName) {
  if (luaL_loadbufferx(lua, text.data(), text.size(), chunkName.c_str(), "t") == LUA_OK) return;
  throw ScriptError(std::string(ToName(lua, -1)));
}

Any Call(lua_State* lua, int pushed, Arguments arguments, const Type* result) {
  for (const Any& argument : arguments) Push(lua, argument);
  lua_call(lua, pushed + static_cast<int>(arguments.size()), 1);
  return ToAny(lua, -1, result);
}

std::string CallStack(lua_State* lua) {
  std::string text;
  lua_Debug call;
  for (int level = 0; level < kDeepestListedCall && lua_getstack(lua, level, &call); ++level) {
    lua_getinfo(lua, "Sln", &call);
    if (call.currentline < 0) continue;  // a compiled function
    text += fmt::format("{}  at {}:{}", text.empty() ? "" : "\n", call.short_src, call.currentline);
    if (call.name) text += fmt::format(" in {}", call.name);
  }
  return text;
}

// Kept on purpose: what a script raises is no exception of ours, so it reaches compiled code as a `ScriptError` that
// carries the raised value and the call stack; a compiled exception that passes through a script stays as it is.
int CaptureFailure(lua_State* lua) {
  return DomainOf(lua).Serve(lua, [](lua_State* stack) {
    if (const Any* box = ToBox(stack, 1); box && box->Is<std::exception_ptr>()) return 1;
    PushBox(stack, std::make_exception_ptr(ScriptError(ToText(stack, 1) + "\n" + CallStack(stack), ToAny(stack, 1))));
    return 1;
  });
}

}  // namespace pulselane::script
