#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/object/Any.h"

namespace pulselane {

class ScriptDomain;
class ScriptInstance;

/// An interpreted class or enumeration. The type registry keeps it, so it outlives its domain.
class ScriptType final : public Type {
 public:
  /// What a class says of itself. A field without a type has the class's own.
  struct Declaration {
    std::string FullName;
    std::vector<const Type*> Bases;
    AttributeList Attributes;
    std::vector<FieldInfo> Fields;
    std::vector<MethodInfo> Methods;
  };

  ScriptType(ScriptDomain& domain, Declaration declaration);
  ScriptType(ScriptDomain& domain, std::string fullName, std::vector<EnumMember> members);

  /// Null for a compiled type, and for null.
  static const ScriptType* From(const Type* type) { return dynamic_cast<const ScriptType*>(type); }

  /// Null once the domain has gone.
  std::shared_ptr<ScriptDomain> Domain() const { return domain_.lock(); }
  /// The compiled class and interfaces that it stands on, directly or through interpreted bases. The class is first.
  const std::vector<const Type*>& CompiledBases() const { return compiledBases_; }

  /// An instance whose fields have their defaults. It has no counterpart, and no constructor has run.
  std::shared_ptr<ScriptInstance> NewBareInstance() const;
  /// The same with its counterpart. Throws `NotSupportedError` when it needs an adaptor that is not registered.
  std::shared_ptr<ScriptInstance> NewAdaptedInstance() const;

 private:
  void AddBase(TypeDefinition& definition, const Type& base);
  void AddField(TypeDefinition& definition, FieldInfo field) const;
  void AddMethod(TypeDefinition& definition, MethodInfo method) const;
  std::shared_ptr<ScriptDomain> RequireDomain() const;

  std::weak_ptr<ScriptDomain> domain_;
  std::vector<const Type*> compiledBases_;
};

}  // namespace pulselane
