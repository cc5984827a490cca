#include "hotupdate/interpreter/ScriptType.h"

#include <fmt/format.h>
#include <lua.hpp>

#include "hotupdate/interpreter/CrossBindingAdaptor.h"
#include "hotupdate/interpreter/Stack.h"

namespace pulselane {
namespace {

bool AcceptsAnything(Arguments) { return true; }

/// What a field holds before it is set: zero, an empty collection, or nothing.
Any DefaultOf(const Type& type) {
  if (type.Kind() == TypeKind::Enum) return 0;
  const bool isCollection = type.Kind() == TypeKind::List || type.Kind() == TypeKind::Dictionary;
  return type.IsValueType() || isCollection ? type.Create() : Any();
}

}  // namespace

ScriptType::ScriptType(ScriptDomain& domain, Declaration declaration) : Type({}), domain_(WeakFrom(&domain)) {
  TypeDefinition definition{.FullName = std::move(declaration.FullName),
                            .Attributes = std::move(declaration.Attributes)};
  for (const Type* base : declaration.Bases) AddBase(definition, *base);
  if (!definition.Base) definition.Base = &TypeOf<Object>();
  for (FieldInfo& field : declaration.Fields) AddField(definition, std::move(field));
  for (MethodInfo& method : declaration.Methods) AddMethod(definition, std::move(method));

  MethodInfo& constructor = definition.Constructors.emplace_back();
  constructor.Accepts = AcceptsAnything;
  constructor.Body = [this](Any&, Arguments arguments) {
    const auto instance = NewAdaptedInstance();
    instance->Construct(arguments);
    return instance->Counterpart() ? Any(instance->Counterpart()) : Any(instance);
  };
  Define(std::move(definition));
}

ScriptType::ScriptType(ScriptDomain& domain, std::string fullName, std::vector<EnumMember> members)
    : Type({.FullName = std::move(fullName), .Kind = TypeKind::Enum, .EnumMembers = std::move(members)}),
      domain_(WeakFrom(&domain)) {}

void ScriptType::AddBase(TypeDefinition& definition, const Type& base) {
  if (base.Kind() == TypeKind::Interface) {
    definition.Interfaces.push_back(&base);
    compiledBases_.push_back(&base);
    // An interface's properties are the class's own to keep, so they can be written too.
    for (const FieldInfo* property : base.Fields()) AddField(definition, *property);
    return;
  }
  if (base.Kind() != TypeKind::Class || definition.Base) {
    throw ArgumentError(fmt::format("{} cannot derive from {}.", definition.FullName, base.FullName()));
  }
  definition.Base = &base;
  definition.IsEntity = base.IsEntity();
  const auto inherited = From(&base) ? From(&base)->compiledBases_ : std::vector{&base};
  compiledBases_.insert(compiledBases_.begin(), inherited.begin(), inherited.end());
}

void ScriptType::AddField(TypeDefinition& definition, FieldInfo field) const {
  if (!field.ValueType) field.ValueType = this;
  field.Getter = [getter = "get_" + field.Name, type = field.ValueType](const Any& target) {
    return ScriptInstance::Require(target)->Invoke(getter, {}, type);
  };
  field.Setter = [setter = "set_" + field.Name, type = field.ValueType](Any& target, const Any& value) {
    const Any stored = value.HasValue() ? value : DefaultOf(*type);
    ScriptInstance::Require(target)->Invoke(setter, {&stored, 1});
  };
  definition.Fields.push_back(std::move(field));
}

void ScriptType::AddMethod(TypeDefinition& definition, MethodInfo method) const {
  method.Accepts = AcceptsAnything;
  method.Body = [this, name = method.Name, isStatic = method.IsStatic](Any& target, Arguments arguments) {
    if (!isStatic) return ScriptInstance::Require(target)->Invoke(name, arguments);
    Any result;
    RequireDomain()->Enter([&](lua_State* lua) {
      if (script::PushClassMember(lua, *this, name)) result = script::Call(lua, 0, arguments, nullptr);
    });
    return result;
  };
  definition.Methods.push_back(std::move(method));
}

std::shared_ptr<ScriptInstance> ScriptType::NewBareInstance() const {
  if (Kind() != TypeKind::Class) throw InvalidOperationError(FullName() + " is no class.");
  const auto instance = std::make_shared<ScriptInstance>(*this);
  RequireDomain()->Enter([&](lua_State* lua) {
    lua_newtable(lua);
    for (const FieldInfo* field : Fields()) {
      if (!From(field->DeclaringType) || field->IsProperty) continue;
      script::Push(lua, DefaultOf(*field->ValueType));
      lua_setfield(lua, -2, field->Name.c_str());
    }
    script::LinkInstance(lua, instance);
  });
  return instance;
}

std::shared_ptr<ScriptInstance> ScriptType::NewAdaptedInstance() const {
  const auto domain = RequireDomain();
  const CrossBindingAdaptor* adaptor = domain->AdaptorFor(*this);
  if (!adaptor && !compiledBases_.empty()) {
    throw NotSupportedError(fmt::format("{} derives from {}, and no adaptor for its bases is registered.", FullName(),
                                        compiledBases_.front()->FullName()));
  }
  const auto instance = NewBareInstance();
  if (adaptor) instance->SetCounterpart(adaptor->CreateInstance(domain, instance));
  return instance;
}

std::shared_ptr<ScriptDomain> ScriptType::RequireDomain() const {
  if (auto domain = Domain()) return domain;
  throw ObjectDisposedError("ScriptDomain");
}

}  // namespace pulselane
