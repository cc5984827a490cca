// What scripts get when they index or call a type, an interpreted instance or a boxed compiled value. Compiled members
// are served by a redirection where there is one, and otherwise through reflection.

#include <algorithm>
#include <optional>

#include <fmt/format.h>
#include <lua.hpp>

#include "hotupdate/interpreter/Stack.h"

namespace pulselane::script {
namespace {

/// What a member is asked of: a type, with the value for instance members.
struct Target {
  const Type& Class;
  Any Value;

  bool Has(const Redirection& redirection) const {
    return Class.IsAssignableTo(redirection.Owner) || redirection.Owner.IsInstance(Value);
  }
};

Target TargetAt(lua_State* lua, int index) {
  Any value = ToAny(lua, index);
  if (const ScriptInstance* instance = ToInstance(lua, index)) return {instance->GetType(), std::move(value)};
  if (!value.HasValue()) throw NullReferenceError("The object is missing or has been destroyed.");
  return {value.GetType(), std::move(value)};
}

template <class Predicate>
const Redirection* FindRedirection(lua_State* lua, const Target& target, std::string_view name, MemberForm form,
                                   Predicate serves) {
  const Redirection* best = nullptr;
  for (auto [entry, end] = DomainOf(lua).RedirectionsOf(name); entry != end; ++entry) {
    const Redirection& candidate = entry->second;
    if (candidate.Form != form || !serves(candidate) || !target.Has(candidate)) continue;
    if (!best || best->Arity <= candidate.Arity) best = &candidate;
  }
  return best;
}

const Redirection* FindRedirection(lua_State* lua, const Target& target, std::string_view name, MemberForm form) {
  return FindRedirection(lua, target, name, form, [](const Redirection&) { return true; });
}

bool HasMethod(lua_State* lua, const Target& target, std::string_view name, MemberForm form) {
  const auto fits = [&](const MethodInfo* method) { return method->IsStatic == (form == MemberForm::StaticMethod); };
  return FindRedirection(lua, target, name, form) ||
         std::ranges::any_of(DomainOf(lua).FindMember(target.Class, name).Methods, fits);
}

/// The field behind "get_Name" or "set_Name", or null.
const FieldInfo* AccessedField(lua_State* lua, const Type& type, std::string_view name) {
  const bool isAccessor = name.starts_with(kGetter) || name.starts_with(kSetter);
  return isAccessor ? DomainOf(lua).FindMember(type, name.substr(kGetter.size())).Field : nullptr;
}

int RunHandler(lua_State* lua, const Redirection& redirection, CallFrame frame) {
  redirection.Handler(frame);
  Push(lua, frame.Result());
  return 1;
}

/// Takes an `of(...)` at the index off the stack.
std::vector<const Type*> TakeGenericArguments(lua_State* lua, int index) {
  const Any* box = ToBox(lua, index);
  if (!box || !box->Is<GenericArguments>()) return {};
  auto types = box->Ref<GenericArguments>().Types;
  lua_remove(lua, index);
  return types;
}

/// Calls the first overload that accepts the arguments from index `first` on.
int CallOverload(lua_State* lua, Target& target, std::string_view name, const std::vector<const MethodInfo*>& overloads,
                 int first) {
  std::exception_ptr refusal;
  for (const MethodInfo* method : overloads) {
    if (method->IsStatic != (first == 1) || std::ssize(method->Parameters) < lua_gettop(lua) - first + 1) continue;
    std::vector<Any> arguments;
    try {
      for (int index = first; const Type* parameter : method->Parameters) {
        arguments.push_back(index <= lua_gettop(lua) ? ToAny(lua, index++, parameter) : Any());
      }
    } catch (const NotSupportedError&) {
      refusal = std::current_exception();  // of a delegate; another overload may take the function
      continue;
    }
    if (!method->Accepts(arguments)) continue;
    Push(lua, method->Body(target.Value, arguments));
    return 1;
  }
  if (refusal) std::rethrow_exception(refusal);
  throw ArgumentError(fmt::format("The arguments fit no form of {}.{}.", target.Class.Name(), name));
}

/// Makes a call with the whole stack as its arguments, the instance first unless the method is static.
int Dispatch(lua_State* lua, Target target, std::string_view name, MemberForm form,
             const std::vector<const MethodInfo*>& overloads) {
  const int first = form == MemberForm::StaticMethod ? 1 : 2;
  auto generics = TakeGenericArguments(lua, first);
  const Redirection* redirection = FindRedirection(lua, target, name, form, [&](const Redirection& candidate) {
    return (candidate.Generics == 0) == generics.empty() &&
           (candidate.Arity == Redirection::kAnyArity || candidate.Arity == lua_gettop(lua) - first + 1);
  });
  if (redirection && redirection->Generics != std::ssize(generics)) return 0;
  if (redirection) return RunHandler(lua, *redirection, {lua, lua_gettop(lua), std::move(generics)});
  if (!generics.empty()) ThrowNoMember(target.Class, fmt::format("{}(of(...))", name));
  return CallOverload(lua, target, name, overloads, first);
}

/// `value:Name(...)`; the name is the upvalue.
int CallOnValue(lua_State* lua) {
  const std::string_view name = ToName(lua, lua_upvalueindex(1));
  const Target target = TargetAt(lua, 1);
  return Dispatch(lua, target, name, MemberForm::Method, DomainOf(lua).FindMember(target.Class, name).Methods);
}

/// `Type.Name(...)`: a static call, or with an interpreted instance first its call of the compiled base.
int CallOnType(lua_State* lua) {
  const std::string_view name = ToName(lua, lua_upvalueindex(1));
  Target target{*ToType(lua, lua_upvalueindex(2))};
  const auto& overloads = DomainOf(lua).FindMember(target.Class, name).Methods;
  if (HasMethod(lua, target, name, MemberForm::StaticMethod)) {
    return Dispatch(lua, target, name, MemberForm::StaticMethod, overloads);
  }

  target.Value = ToAny(lua, 1);
  std::optional<ScriptInstance::RunningMark> baseCall;
  if (ScriptInstance* instance = ToInstance(lua, 1)) baseCall.emplace(*instance, name);
  const FieldInfo* field = AccessedField(lua, target.Class, name);
  if (!field) return Dispatch(lua, target, name, MemberForm::Method, overloads);
  if (name.starts_with(kSetter)) field->Set(target.Value, ToAny(lua, 2, field->ValueType));
  Push(lua, field->Get(target.Value));
  return 1;
}

// In the functions below, what is indexed lies at index 1, the key at 2 and an assigned value at 3.

bool PushCompiledMember(lua_State* lua, const Target& target) {
  const std::string_view name = ToName(lua, 2);
  if (const Redirection* getter = FindRedirection(lua, target, name, MemberForm::Property)) {
    RunHandler(lua, *getter, {lua, 1});
  } else if (const FieldInfo* field = DomainOf(lua).FindMember(target.Class, name).Field) {
    Push(lua, field->Get(target.Value));
  } else if (HasMethod(lua, target, name, MemberForm::Method)) {
    lua_pushvalue(lua, 2);
    lua_pushcclosure(lua, Guarded<CallOnValue>, 1);
  } else {
    return false;
  }
  return true;
}

bool AssignCompiledField(lua_State* lua, const Type& type, Any& value) {
  const FieldInfo* field = DomainOf(lua).FindMember(type, ToName(lua, 2)).Field;
  if (field) field->Set(value, ToAny(lua, 3, field->ValueType));
  return field;
}

int IndexBox(lua_State* lua) {
  if (const ValueTypeBinder* binder = BinderAt(lua, 1); binder && PushBinderMember(lua, *binder)) return 1;
  const Target target = TargetAt(lua, 1);
  if (!PushCompiledMember(lua, target)) ThrowNoMember(target.Class, ToName(lua, 2));
  return 1;
}

int AssignBox(lua_State* lua) {
  const Target target = TargetAt(lua, 1);  // keeps an object while its setter runs scripts
  if (!AssignCompiledField(lua, target.Class, *ToBox(lua, 1))) ThrowNoMember(target.Class, ToName(lua, 2));
  return 0;
}

int CompareBoxes(lua_State* lua) {
  lua_pushboolean(lua, ToAny(lua, 1) == ToAny(lua, 2));
  return 1;
}

// Emptied rather than destroyed: a script's own finaliser may still come by it.
int EmptyBox(lua_State* lua) {
  *ToBox(lua, 1) = {};
  return 0;
}

/// An operator with a boxed operand, such as a vector that was made before its binder was registered.
int ComputeWithBox(lua_State* lua) {
  const std::string_view name = ToName(lua, lua_upvalueindex(1));
  const int operand = ToBox(lua, 1) ? 1 : 2;
  if (const ValueTypeBinder* binder = BinderAt(lua, operand)) return CallBinderMember(lua, *binder, name);
  ThrowNoMember(TargetAt(lua, operand).Class, name);
}

const ScriptType& ClassOfSelf(lua_State* lua) {
  if (const ScriptInstance* instance = ToInstance(lua, 1)) return instance->GetType();
  throw NullReferenceError("The instance has been collected.");
}

/// Calls the class's accessor for the key with the instance and, for a setter, the value. False when it has none.
bool CallAccessor(lua_State* lua, std::string_view prefix) {
  if (!PushClassMember(lua, ClassOfSelf(lua), std::string(prefix).append(ToName(lua, 2)))) return false;
  lua_pushvalue(lua, 1);
  if (prefix == kSetter) lua_pushvalue(lua, 3);
  lua_call(lua, prefix == kSetter ? 2 : 1, 1);
  return true;
}

int IndexInstance(lua_State* lua) {
  const ScriptType& type = ClassOfSelf(lua);
  return PushClassMember(lua, type, ToName(lua, 2)) || CallAccessor(lua, kGetter) ||
         (!type.CompiledBases().empty() && PushCompiledMember(lua, TargetAt(lua, 1)));
}

int AssignInstance(lua_State* lua) {
  if (CallAccessor(lua, kSetter)) return 0;
  if (!ClassOfSelf(lua).CompiledBases().empty()) {
    if (Target self = TargetAt(lua, 1); AssignCompiledField(lua, self.Class, self.Value)) return 0;
  }
  lua_rawset(lua, 1);
  return 0;
}

int IndexType(lua_State* lua) {
  const Target target{*ToType(lua, 1)};
  const std::string_view name = ToName(lua, 2);
  const ScriptType* interpreted = ScriptType::From(&target.Class);
  if (interpreted && PushClassMember(lua, *interpreted, name)) return 1;
  const ValueTypeBinder* binder = DomainOf(lua).BinderFor(target.Class);
  if (binder && PushBinderMember(lua, *binder)) return 1;

  if (const EnumMember* member = target.Class.FindEnumMember(name)) {
    lua_pushinteger(lua, member->Value);
  } else if (const Redirection* getter = FindRedirection(lua, target, name, MemberForm::StaticProperty)) {
    RunHandler(lua, *getter, {lua, 0});
  } else if (const FieldInfo* field = DomainOf(lua).FindMember(target.Class, name).Field; field && field->IsStatic) {
    Push(lua, field->Get({}));
  } else if (HasMethod(lua, target, name, MemberForm::StaticMethod) ||
             HasMethod(lua, target, name, MemberForm::Method) || AccessedField(lua, target.Class, name)) {
    lua_insert(lua, 1);
    lua_pushcclosure(lua, Guarded<CallOnType>, 2);
  } else if (interpreted && target.Class.Kind() == TypeKind::Class) {
    lua_pushnil(lua);
  } else {
    ThrowNoMember(target.Class, name);
  }
  return 1;
}

int AssignType(lua_State* lua) {
  const Type& type = *ToType(lua, 1);
  if (ScriptType::From(&type) && type.Kind() == TypeKind::Class) {
    lua_rawset(lua, 1);
  } else if (Any none; !AssignCompiledField(lua, type, none)) {
    ThrowNoMember(type, ToName(lua, 2));
  }
  return 0;
}

int ConstructInstance(lua_State* lua, const ScriptType& type) {
  const auto instance = type.NewAdaptedInstance();
  if (!PushInstance(lua, *instance)) throw NotSupportedError(type.FullName() + " is a class of another domain.");
  lua_replace(lua, 1);
  if (PushClassMember(lua, type, ScriptInstance::kConstructor)) {
    lua_pushvalue(lua, 1);
    lua_rotate(lua, 2, 2);
    lua_call(lua, lua_gettop(lua) - 2, 0);
  }
  lua_settop(lua, 1);
  return 1;
}

int Construct(lua_State* lua) {
  const Type& type = *ToType(lua, 1);
  if (const ScriptType* interpreted = ScriptType::From(&type)) return ConstructInstance(lua, *interpreted);
  lua_remove(lua, 1);
  if (const ValueTypeBinder* binder = DomainOf(lua).BinderFor(type)) return CallBinderMember(lua, *binder, kNew);
  if (type.IsEntity()) throw NotSupportedError(fmt::format("A {} is made by the scene.", type.Name()));

  std::vector<const MethodInfo*> constructors;
  for (const MethodInfo& constructor : type.Constructors()) constructors.push_back(&constructor);
  return Dispatch(lua, {type}, kNew, MemberForm::StaticMethod, constructors);
}

}  // namespace

void OpenMembers(lua_State* lua) {
  PushMetatable(lua, {{"__index", Guarded<IndexBox>},
                      {"__newindex", Guarded<AssignBox>},
                      {"__eq", Guarded<CompareBoxes>},
                      {"__gc", EmptyBox}});
  for (const char* name : {"__add", "__sub", "__mul", "__div", "__unm"}) {
    lua_pushstring(lua, name);
    lua_pushcclosure(lua, Guarded<ComputeWithBox>, 1);
    lua_setfield(lua, -2, name);
  }
  KeepTable(lua, Table::BoxMetatable);

  PushMetatable(lua, {{"__index", Guarded<IndexInstance>}, {"__newindex", Guarded<AssignInstance>}});
  KeepTable(lua, Table::InstanceMetatable);

  PushMetatable(lua,
                {{"__index", Guarded<IndexType>}, {"__newindex", Guarded<AssignType>}, {"__call", Guarded<Construct>}});
  KeepTable(lua, Table::TypeMetatable);
}

bool PushClassMember(lua_State* lua, const ScriptType& type, std::string_view name) {
  for (const ScriptType* owner = &type; owner; owner = ScriptType::From(owner->Base())) {
    PushType(lua, *owner);
    PushText(lua, name);
    const bool found = lua_rawget(lua, -2) != LUA_TNIL;
    lua_remove(lua, -2);
    if (found) return true;
    lua_pop(lua, 1);
  }
  return false;
}

void ThrowNoMember(const Type& type, std::string_view name) {
  throw MissingMemberError(fmt::format("{} has no member {}.", type.FullName(), name));
}

}  // namespace pulselane::script
