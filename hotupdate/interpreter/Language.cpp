// The globals that scripts start with: the harmless standard libraries, the words that declare types, and the names of
// compiled types.

#include <algorithm>

#include <fmt/format.h>
#include <lua.hpp>

#include "base/Debug.h"
#include "base/async/Routine.h"
#include "base/reflection/TypeRegistry.h"
#include "base/text/Strings.h"
#include "framework/services/reflection/CollectionTypes.h"
#include "hotupdate/interpreter/Stack.h"

namespace pulselane::script {
namespace {

constexpr std::string_view kPrelude = R"(
local captureFailure, iteratorClass = ...
local load, Steps = load, nil
dofile, loadfile, string.dump = nil, nil, nil

function _G.load(chunk, name, _, ...) return load(chunk, name, "t", ...) end

function routine(body, ...)
  if not Steps then
    Steps = iteratorClass()
    function Steps:MoveNext()
      if coroutine.status(self.thread) == "dead" then return false end
      local resumed, current = coroutine.resume(self.thread)
      if not resumed then error(current, 0) end
      self.Current = current
      return coroutine.status(self.thread) ~= "dead"
    end
  end
  local steps, arguments = Steps(), table.pack(...)
  steps.thread = coroutine.create(function()
    local ended, failure = xpcall(body, captureFailure, table.unpack(arguments, 1, arguments.n))
    if not ended then error(failure, 0) end
  end)
  return steps
end
)";

const Type& RequireType(lua_State* lua, int index) {
  if (const Type* type = ToType(lua, index)) return *type;
  throw ArgumentError(fmt::format("Argument {} is no type.", index));
}

std::string RequireName(lua_State* lua) {
  if (ToName(lua, 1).empty()) throw ArgumentNullError("name");
  return std::string(ToName(lua, 1));
}

std::shared_ptr<const Attribute> RequireAttribute(const Any& value) { return SharedFrom(&value.Ref<Attribute>()); }

/// A field or method with the name at index 1, and the attributes from index `first` on.
template <class Info>
Info DeclareMember(lua_State* lua, int first) {
  Info member;
  member.Name = RequireName(lua);
  for (int index = first; index <= lua_gettop(lua); ++index) {
    member.Attributes.push_back(RequireAttribute(ToAny(lua, index)));
  }
  return member;
}

/// field(name, type | "self", attributes...)
int DeclareField(lua_State* lua) {
  auto field = DeclareMember<FieldInfo>(lua, 3);
  if (ToName(lua, 2) != "self") field.ValueType = &RequireType(lua, 2);
  PushBox(lua, std::move(field));
  return 1;
}

/// method(name, attributes...) and static(name, attributes...)
template <bool kIsStatic>
int DeclareMethod(lua_State* lua) {
  auto method = DeclareMember<MethodInfo>(lua, 2);
  method.IsStatic = kIsStatic;
  PushBox(lua, std::move(method));
  return 1;
}

void ReadClassBody(lua_State* lua, int index, ScriptType::Declaration& declaration) {
  for (lua_Unsigned position = 1; position <= lua_rawlen(lua, index); ++position, lua_pop(lua, 1)) {
    lua_rawgeti(lua, index, static_cast<lua_Integer>(position));
    const Any entry = ToAny(lua, -1);
    if (const auto* field = entry.Find<FieldInfo>()) {
      declaration.Fields.push_back(*field);
    } else if (const auto* method = entry.Find<MethodInfo>()) {
      declaration.Methods.push_back(*method);
    } else {
      declaration.Attributes.push_back(RequireAttribute(entry));
    }
  }
}

template <class... Description>
const Type& PushNewType(lua_State* lua, Description... description) {
  const Type& type = TypeRegistry::Get().Adopt(std::make_unique<ScriptType>(DomainOf(lua), std::move(description)...));
  PushType(lua, type);
  return type;
}

/// class(name, bases..., {attributes and members})
int DeclareClass(lua_State* lua) {
  ScriptType::Declaration declaration{RequireName(lua)};
  for (int index = 2; index <= lua_gettop(lua); ++index) {
    if (lua_istable(lua, index) && !ToType(lua, index)) {
      ReadClassBody(lua, index, declaration);
    } else {
      declaration.Bases.push_back(&RequireType(lua, index));
    }
  }
  DomainOf(lua).AddLoadedType(PushNewType(lua, std::move(declaration)));
  return 1;
}

/// The class of what `routine` gives. It is the interpreter's own, and so not among the loaded types.
int DeclareIteratorClass(lua_State* lua) {
  PushNewType(lua, ScriptType::Declaration{"Routine", {&TypeOf<IEnumerator>()}});
  return 1;
}

/// enum(name, {Member = value, ...})
int DeclareEnum(lua_State* lua) {
  luaL_checktype(lua, 2, LUA_TTABLE);
  std::vector<EnumMember> members;
  for (lua_pushnil(lua); lua_next(lua, 2); lua_pop(lua, 1)) {
    members.push_back({ToAny(lua, -2).As<std::string>(), ToAny(lua, -1).As<int>()});
  }
  std::ranges::sort(members, {}, [](const EnumMember& member) { return std::tie(member.Value, member.Name); });
  DomainOf(lua).AddLoadedType(PushNewType(lua, RequireName(lua), std::move(members)));
  return 1;
}

int ListType(lua_State* lua) {
  PushType(lua, CollectionTypes::List(RequireType(lua, 1)));
  return 1;
}

int DictionaryType(lua_State* lua) {
  PushType(lua, CollectionTypes::Dictionary(RequireType(lua, 1), RequireType(lua, 2)));
  return 1;
}

int Of(lua_State* lua) {
  GenericArguments generics;
  for (int index = 1; index <= std::max(lua_gettop(lua), 1); ++index)
    generics.Types.push_back(&RequireType(lua, index));
  PushBox(lua, std::move(generics));
  return 1;
}

int Is(lua_State* lua) {
  const Type& type = RequireType(lua, 2);
  lua_pushboolean(lua, type.IsInstance(ToAny(lua, 1)));
  return 1;
}

int IsAlive(lua_State* lua) {
  lua_pushboolean(lua, ToAny(lua, 1).HasValue());
  return 1;
}

int Print(lua_State* lua) {
  std::vector<std::string> texts;
  for (int index = 1; index <= lua_gettop(lua); ++index) texts.push_back(ToText(lua, index));
  Debug::Log(Join(texts, "\t"));
  return 0;
}

/// A global that is not set may be the name of a compiled type.
int IndexGlobals(lua_State* lua) {
  const Type* type = DomainOf(lua).FindCompiledType(ToName(lua, 2));
  if (!type) return 0;
  PushType(lua, *type);
  lua_pushvalue(lua, 2);
  lua_pushvalue(lua, -2);
  lua_rawset(lua, 1);
  return 1;
}

void OpenStandardLibraries(lua_State* lua) {
  static constexpr Entry kLibraries[] = {{LUA_GNAME, luaopen_base},       {LUA_COLIBNAME, luaopen_coroutine},
                                         {LUA_TABLIBNAME, luaopen_table}, {LUA_STRLIBNAME, luaopen_string},
                                         {LUA_MATHLIBNAME, luaopen_math}, {LUA_UTF8LIBNAME, luaopen_utf8}};
  for (const auto& [name, open] : kLibraries) {
    luaL_requiref(lua, name, open, true);
    lua_pop(lua, 1);
  }
}

void NameTypes(lua_State* lua) {
  const std::pair<std::string_view, const Type&> types[] = {
      {"bool", TypeOf<bool>()},   {"int", TypeOf<int>()},       {"long", TypeOf<std::int64_t>()},
      {"float", TypeOf<float>()}, {"double", TypeOf<double>()}, {"any", TypeOf<Any>()}};
  for (const auto& [name, type] : types) DomainOf(lua).Expose(type, name);
  lua_getglobal(lua, LUA_STRLIBNAME);  // the library doubles as the type of texts
  LinkType(lua, TypeOf<std::string>());
  lua_pushglobaltable(lua);
  PushMetatable(lua, {{"__index", Guarded<IndexGlobals>}});
  lua_setmetatable(lua, -2);
  lua_pop(lua, 2);
}

}  // namespace

void OpenLanguage(lua_State* lua) {
  static constexpr Entry kWords[] = {{"class", Guarded<DeclareClass>},
                                     {"enum", Guarded<DeclareEnum>},
                                     {"field", Guarded<DeclareField>},
                                     {"method", Guarded<DeclareMethod<false>>},
                                     {"static", Guarded<DeclareMethod<true>>},
                                     {"list", Guarded<ListType>},
                                     {"dictionary", Guarded<DictionaryType>},
                                     {"of", Guarded<Of>},
                                     {"is", Guarded<Is>},
                                     {"alive", Guarded<IsAlive>},
                                     {"print", Guarded<Print>}};
  OpenStandardLibraries(lua);
  for (const auto& [name, function] : kWords) lua_register(lua, name, function);
  NameTypes(lua);

  Compile(lua, kPrelude, "=interpreter");
  lua_pushcfunction(lua, CaptureFailure);
  lua_pushcfunction(lua, Guarded<DeclareIteratorClass>);
  lua_call(lua, 2, 0);
}

}  // namespace pulselane::script
