#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/object/Object.h"

namespace pulselane {

class Any;

/// The arguments of a call made through reflection.
using Arguments = std::span<const Any>;

/// The run-time type of `T`. Pointers, handles and optionals of a type have that type.
template <class T>
const Type& TypeOf();

/// Base of the metadata that is attached to types and members.
class Attribute : public Object {};

/// The attributes declared on one type or member, in order.
struct AttributeList : std::vector<std::shared_ptr<const Attribute>> {
  /// The first that is an `A`, or null.
  template <class A>
  const A* Find() const {
    for (const auto& attribute : *this) {
      if (const auto* found = dynamic_cast<const A*>(attribute.get())) return found;
    }
    return nullptr;
  }
};

/// What fields and methods have in common.
struct MemberInfo {
  std::string Name;
  const Type* DeclaringType = nullptr;
  AttributeList Attributes;
  bool IsStatic = false;
};

/// A field or a property. The target is an object, or a boxed struct that is changed in place; static members
/// ignore it.
struct FieldInfo : MemberInfo {
  const Type* ValueType = nullptr;
  bool IsProperty = false;
  std::function<Any(const Any& target)> Getter;
  std::function<void(Any& target, const Any& value)> Setter;  // empty when read-only

  bool CanWrite() const { return static_cast<bool>(Setter); }
  Any Get(const Any& target) const;

  /// Setting nothing gives the member its type's default.
  void Set(Any& target, const Any& value) const;
  void Set(Any&& target, const Any& value) const { Set(target, value); }
};

/// A method or a constructor.
struct MethodInfo : MemberInfo {
  const Type* ReturnType = nullptr;  // null for none
  std::vector<const Type*> Parameters;
  std::function<bool(Arguments)> Accepts;
  std::function<Any(Any& target, Arguments)> Body;

  /// Throws `ArgumentError` when the arguments do not fit.
  Any Invoke(Any& target, Arguments arguments = {}) const;
  Any Invoke(Any&& target, Arguments arguments = {}) const;
};

/// One named value of an enumeration.
struct EnumMember {
  std::string Name;
  std::int64_t Value = 0;
};

/// What sort of thing a type is.
enum class TypeKind { Primitive, Text, Enum, Struct, List, Dictionary, Class, Interface, GenericDefinition };

/// Everything that is known of a type. `TypeBuilder` fills it for compiled types; an interpreter fills it by hand.
struct TypeDefinition {
  std::string FullName;
  TypeKind Kind = TypeKind::Class;
  bool IsEntity = false;
  const Type* Base = nullptr;
  std::vector<const Type*> Interfaces;
  const Type* GenericDefinition = nullptr;
  std::vector<const Type*> GenericArguments;  // a list's element; a dictionary's key and value
  AttributeList Attributes;
  std::vector<MethodInfo> Constructors;
  std::vector<FieldInfo> Fields;
  std::vector<MethodInfo> Methods;
  std::vector<EnumMember> EnumMembers;
  const Type* EnumUnderlyingType = nullptr;  // an enumeration's integer type; int when none is given

  // Operations that only some kinds have.
  bool (*IsInstance)(const Any& value) = nullptr;
  std::string (*TextOf)(const Any& value) = nullptr;
  Any (*EnumFromInteger)(std::int64_t value) = nullptr;
  std::int64_t (*EnumToInteger)(const Any& value) = nullptr;
  void (*AddEntry)(Any& collection, const Any& key, const Any& value) = nullptr;
  void (*ForEachEntry)(const Any& collection, const std::function<void(const Any&, const Any&)>& visit) = nullptr;
};

namespace detail {
class CompiledTypes;
}

/// A type at run time. There is one object for each, so types compare by address.
class Type {
 public:
  explicit Type(TypeDefinition definition) { Define(std::move(definition)); }
  Type(const Type&) = delete;
  Type& operator=(const Type&) = delete;
  virtual ~Type() = default;

  /// The name without scopes and generic arguments.
  const std::string& Name() const { return name_; }
  const std::string& FullName() const { return definition_.FullName; }
  TypeKind Kind() const { return definition_.Kind; }
  bool IsValueType() const;

  /// Whether instances are referred to through handles.
  bool IsEntity() const { return definition_.IsEntity; }

  template <class T>
  bool Is() const {
    return this == &TypeOf<T>();
  }
  bool operator==(const Type& other) const { return this == &other; }

  const Type* Base() const { return definition_.Base; }
  std::span<const Type* const> Interfaces() const { return definition_.Interfaces; }
  const Type* GenericDefinition() const { return definition_.GenericDefinition; }
  std::span<const Type* const> GenericArguments() const { return definition_.GenericArguments; }

  /// Whether this is `other`, derives from it or implements it.
  bool IsAssignableTo(const Type& other) const;
  bool IsInstance(const Any& value) const;

  /// Those declared on this type itself.
  const AttributeList& Attributes() const { return definition_.Attributes; }

  /// The first attribute of class `A` on this type or, failing that, on its bases.
  template <class A>
  const A* FindInheritedAttribute() const {
    const A* own = Attributes().Find<A>();
    return own || !Base() ? own : Base()->FindInheritedAttribute<A>();
  }

  /// Fields and properties with the inherited ones, which come first.
  std::vector<const FieldInfo*> Fields() const;
  const FieldInfo* FindField(std::string_view name) const;

  /// Methods with those of bases and interfaces, which come last. An overridden method appears once.
  std::vector<const MethodInfo*> Methods() const;
  const MethodInfo* FindMethod(std::string_view name) const;

  std::span<const MethodInfo> Constructors() const { return definition_.Constructors; }

  /// A new instance from the first constructor that accepts the arguments: a `shared_ptr` for classes, a value for
  /// the rest. Throws `MissingMemberError` when there is none.
  Any Create(Arguments arguments = {}) const;

  std::span<const EnumMember> EnumMembers() const { return definition_.EnumMembers; }
  const EnumMember* FindEnumMember(std::string_view name) const;
  /// The integer type that holds an enumeration's values.
  const Type& EnumUnderlyingType() const;
  Any EnumFromInteger(std::int64_t value) const;
  std::int64_t EnumToInteger(const Any& value) const;
  /// Whether the values of this enumeration are plain `int`s, as those of one that an interpreter added are.
  bool HasPlainIntValues() const { return Kind() == TypeKind::Enum && !definition_.EnumFromInteger; }

  /// Appends to a list, which ignores the key, or adds to a dictionary, where a key that is already there is an
  /// `ArgumentError`.
  void AddEntry(Any& collection, const Any& key, const Any& value) const;

  /// Visits a list's elements with their indices, or a dictionary's values with their keys.
  void ForEachEntry(const Any& collection, const std::function<void(const Any& key, const Any& value)>& visit) const;

  /// The text of a value that has no `ToString`: an enumeration's member name, else the type's name.
  std::string TextOf(const Any& value) const;

 protected:
  /// Replaces the definition. For types that must exist before they are complete, because they refer to each other.
  void Define(TypeDefinition definition);

 private:
  friend class detail::CompiledTypes;

  void RequireKind(bool fits, std::string_view wanted) const;

  std::string name_;
  TypeDefinition definition_;
};

namespace detail {

/// The type of a compiled class; a bare one until `TypeOf` has described it.
const Type& FindCompiledType(const std::type_info& id);

/// Runs `describe` once for the type, and sets `cache` as soon as other threads may use the result.
const Type& DescribeCompiledType(const std::type_info& id, void (*describe)(TypeDefinition&),
                                 std::atomic<const Type*>& cache);

}  // namespace detail
}  // namespace pulselane

// TypeOf is defined beside the builder that it runs.
#include "base/reflection/TypeBuilder.h"
