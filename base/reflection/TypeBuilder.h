#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "base/Traits.h"
#include "base/object/Any.h"
#include "base/reflection/Callable.h"
#include "base/reflection/EnumNames.h"
#include "base/reflection/Type.h"

namespace pulselane {

/// Stands for a class template itself: `TypeOf<Open<ManagerBase>>()` is its generic definition.
template <template <class...> class Template>
struct Open {};

/// The generic definitions of all lists and of all dictionaries, whichever container they are.
template <class Element>
struct ListOf;
template <class Key, class Value>
struct DictionaryOf;

/// Collects the description of `T`. A class gets one in `static void Describe(TypeBuilder<T>&)`; a type that cannot
/// have members gets one in a free `Describe` declared beside it.
///
/// The name, the kind, a default constructor and the members of small enumerations need no describing, and a class
/// without a `Describe` of its own is known to derive from the nearest base that has one. Attributes follow a
/// member as further arguments.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeDefinition& definition) : definition_(definition) {}

  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    definition_.Base = &TypeOf<B>();
    return *this;
  }

  template <class I>
  TypeBuilder& Interface() {
    static_assert(std::is_base_of_v<I, T>);
    definition_.Interfaces.push_back(&TypeOf<I>());
    return *this;
  }

  /// Says that `T` is `Template<Args...>`.
  template <template <class...> class Template, class... Args>
  TypeBuilder& Generic() {
    definition_.GenericDefinition = &TypeOf<Open<Template>>();
    definition_.GenericArguments = {&TypeOf<Args>()...};
    return *this;
  }

  TypeBuilder& Named(std::string fullName) {
    definition_.FullName = std::move(fullName);
    return *this;
  }

  template <class A>
  TypeBuilder& Attribute(A attribute) {
    Attach(definition_.Attributes, std::move(attribute));
    return *this;
  }

  template <class... P>
  TypeBuilder& Constructor() {
    const auto construct = [](P... arguments) {
      if constexpr (std::is_polymorphic_v<T> || !std::is_copy_constructible_v<T>) {
        return std::make_shared<T>(std::forward<P>(arguments)...);
      } else {
        return T(std::forward<P>(arguments)...);
      }
    };
    definition_.Constructors.push_back(DescribeStatic("new", +construct));
    return *this;
  }

  template <class V, class Owner, class... A>
  TypeBuilder& Field(std::string name, V Owner::*member, A... attributes) {
    FieldInfo& field = AddField<V>(std::move(name), std::move(attributes)...);
    field.Getter = [member](const Any& target) { return detail::Box(target.Ref<T>().*member, target); };
    if constexpr (std::is_copy_assignable_v<V> && std::is_copy_constructible_v<V>) {
      field.Setter = [member](Any& target, const Any& value) {
        target.Ref<T>().*member = detail::UnboxOrDefault<V>(value);
      };
    }
    return *this;
  }

  /// `get` and `set` are member functions, or functions that take the object first. `set` may be `nullptr`.
  template <class Get, class Set = std::nullptr_t, class... A>
  TypeBuilder& Property(std::string name, Get get, Set set = nullptr, A... attributes) {
    using V = detail::Carried<std::invoke_result_t<Get, T&>>;
    FieldInfo& field = AddField<V>(std::move(name), std::move(attributes)...);
    field.IsProperty = true;
    field.Getter = [get](const Any& target) {
      return detail::Box(std::invoke(get, const_cast<Any&>(target).Ref<T>()), target);
    };
    if constexpr (!std::is_null_pointer_v<Set>) {
      field.Setter = [set](Any& target, const Any& value) {
        std::invoke(set, target.Ref<T>(), detail::UnboxOrDefault<V>(value));
      };
    }
    return *this;
  }

  template <class Get, class Set = std::nullptr_t>
  TypeBuilder& StaticProperty(std::string name, Get get, Set set = nullptr) {
    using V = detail::Carried<std::invoke_result_t<Get>>;
    FieldInfo& field = AddField<V>(std::move(name));
    field.IsProperty = field.IsStatic = true;
    field.Getter = [get](const Any&) { return detail::Box(get(), Any()); };
    if constexpr (!std::is_null_pointer_v<Set>) {
      field.Setter = [set](Any&, const Any& value) { set(detail::UnboxOrDefault<V>(value)); };
    }
    return *this;
  }

  /// `function` is a member function, or a function without captures that takes the object first.
  template <class Function, class... A>
  TypeBuilder& Method(std::string name, Function function, A... attributes) {
    using Signature = decltype(detail::MemberSignature(detail::AsPointer(function)));
    MethodInfo& method = definition_.Methods.emplace_back(Signature::Describe(std::move(name)));
    method.Body = [pointer = detail::AsPointer(function)](Any& target, Arguments arguments) {
      return Signature::Call(pointer, target, arguments, target.Ref<T>());
    };
    (Attach(method.Attributes, std::move(attributes)), ...);
    return *this;
  }

  template <class Function, class... A>
  TypeBuilder& StaticMethod(std::string name, Function function, A... attributes) {
    definition_.Methods.push_back(DescribeStatic(std::move(name), detail::AsPointer(function)));
    (Attach(definition_.Methods.back().Attributes, std::move(attributes)), ...);
    return *this;
  }

  /// Names an enumeration member that is negative or large.
  template <std::same_as<T> E>
  TypeBuilder& Value(std::string name, E value) {
    definition_.EnumMembers.push_back({std::move(name), static_cast<std::int64_t>(value)});
    return *this;
  }

  /// Gives values a text, where the type cannot have a `ToString`.
  TypeBuilder& Text(std::string (*textOf)(const Any&)) {
    definition_.TextOf = textOf;
    return *this;
  }

 private:
  template <class A>
  static void Attach(AttributeList& list, A attribute) {
    TypeOf<A>();  // an attribute's own properties are read through reflection too
    list.push_back(std::make_shared<const A>(std::move(attribute)));
  }

  template <class V, class... A>
  FieldInfo& AddField(std::string name, A... attributes) {
    FieldInfo field;
    field.Name = std::move(name);
    field.ValueType = &TypeOf<V>();
    (Attach(field.Attributes, std::move(attributes)), ...);
    return definition_.Fields.emplace_back(std::move(field));
  }

  template <class Pointer>
  static MethodInfo DescribeStatic(std::string name, Pointer function) {
    using Signature = decltype(detail::StaticSignature(function));
    MethodInfo method = Signature::Describe(std::move(name));
    method.IsStatic = true;
    method.Body = [function](Any&, Arguments arguments) { return Signature::Call(function, Any(), arguments); };
    return method;
  }

  TypeDefinition& definition_;
};

namespace detail {

[[noreturn]] void ThrowDuplicateKey(const Any& key);

template <class T>
concept DictionaryLike = !std::is_polymorphic_v<T> && requires(T & map) {
  typename T::mapped_type;
  map.begin()->second;
};

template <class B>
B* DescribedBy(void (*)(TypeBuilder<B>&));

template <class T>
inline constexpr bool kIsOpen = false;
template <template <class...> class Template>
inline constexpr bool kIsOpen<Open<Template>> = true;

template <class E>
void DescribeEnum(TypeDefinition& definition) {
  definition.Kind = TypeKind::Enum;
  definition.EnumUnderlyingType = &TypeOf<std::underlying_type_t<E>>();
  definition.EnumFromInteger = [](std::int64_t value) { return Any(static_cast<E>(value)); };
  definition.EnumToInteger = [](const Any& value) { return static_cast<std::int64_t>(value.As<E>()); };
  for (int value = 0; const std::string_view name : kEnumNames<E>) {
    if (!name.empty()) definition.EnumMembers.push_back({std::string(name), value});
    ++value;
  }
}

template <class List>
void DescribeList(TypeDefinition& definition) {
  using Element = typename List::value_type;
  definition.Kind = TypeKind::List;
  TypeBuilder<List>(definition).template Generic<ListOf, Element>();
  definition.AddEntry = [](Any& list, const Any&, const Any& value) {
    list.Ref<List>().push_back(UnboxOrDefault<Element>(value));
  };
  definition.ForEachEntry = [](const Any& list, const std::function<void(const Any&, const Any&)>& visit) {
    for (int index = 0; const Element& element : list.Ref<List>()) visit(index++, element);
  };
}

template <class Map>
void DescribeDictionary(TypeDefinition& definition) {
  using Key = typename Map::key_type;
  using Value = typename Map::mapped_type;
  definition.Kind = TypeKind::Dictionary;
  TypeBuilder<Map>(definition).template Generic<DictionaryOf, Key, Value>();
  definition.AddEntry = [](Any& map, const Any& key, const Any& value) {
    if (!map.Ref<Map>().emplace(key.As<Key>(), UnboxOrDefault<Value>(value)).second) ThrowDuplicateKey(key);
  };
  definition.ForEachEntry = [](const Any& map, const std::function<void(const Any&, const Any&)>& visit) {
    for (const auto& [key, value] : map.Ref<Map>()) visit(key, value);
  };
}

template <class Key, class Value>
void DescribePair(TypeBuilder<std::pair<Key, Value>> type) {
  using Pair = std::pair<Key, Value>;
  type.template Generic<std::pair, Key, Value>().Field("Key", &Pair::first).Field("Value", &Pair::second);
}

/// Works out what needs no describing.
template <class T>
void DescribeKind(TypeDefinition& definition) {
  if constexpr (std::is_arithmetic_v<T>) {
    definition.Kind = TypeKind::Primitive;
  } else if constexpr (std::same_as<T, std::string>) {
    definition.Kind = TypeKind::Text;
  } else if constexpr (std::is_enum_v<T>) {
    DescribeEnum<T>(definition);
  } else if constexpr (InstanceOf<T, std::vector>) {
    DescribeList<T>(definition);
  } else if constexpr (DictionaryLike<T>) {
    DescribeDictionary<T>(definition);
  } else if constexpr (std::is_base_of_v<Object, T>) {
    definition.IsEntity = std::is_base_of_v<Entity, T>;
    if constexpr (!std::same_as<T, Object>) definition.Base = &TypeOf<Object>();
  } else if constexpr (std::is_abstract_v<T>) {
    definition.Kind = TypeKind::Interface;
  } else if constexpr (!std::is_polymorphic_v<T> && std::is_copy_constructible_v<T> && !std::same_as<T, Any>) {
    definition.Kind = TypeKind::Struct;
    if constexpr (InstanceOf<T, std::pair>) DescribePair(TypeBuilder<T>(definition));
  }
}

template <class T>
void DescribeType(TypeDefinition& definition) {
  if constexpr (kIsOpen<T>) {
    definition.Kind = TypeKind::GenericDefinition;
    const std::string_view wrapped = definition.FullName;  // "Open<Name>"
    definition.FullName = std::string(wrapped.substr(5, wrapped.size() - 6));
  } else if constexpr (!std::is_void_v<T>) {
    TypeBuilder<T> type(definition);
    DescribeKind<T>(definition);
    definition.IsInstance = [](const Any& value) { return value.Is<Carried<T>>(); };
    if constexpr (std::is_default_constructible_v<T>) type.Constructor();

    if constexpr (requires { T::Describe(type); }) {
      T::Describe(type);
    } else if constexpr (requires { DescribedBy(&T::Describe); }) {
      type.template Base<std::remove_pointer_t<decltype(DescribedBy(&T::Describe))>>();
    } else if constexpr (requires { Describe(type); }) {
      Describe(type);
    }
  }
}

}  // namespace detail

template <class T>
const Type& TypeOf() {
  if constexpr (!std::same_as<T, std::remove_cvref_t<T>>) {
    return TypeOf<std::remove_cvref_t<T>>();
  } else if constexpr (InstanceOf<T, std::optional> || InstanceOf<T, Handle> ||
                       (InstanceOf<T, std::shared_ptr> && requires(T pointer) { *pointer; })) {
    return TypeOf<decltype(*std::declval<T>())>();
  } else if constexpr (std::is_convertible_v<T, const Object*> || std::same_as<T, const Type*>) {
    return TypeOf<std::remove_pointer_t<T>>();
  } else if constexpr (std::same_as<T, std::string_view>) {
    return TypeOf<std::string>();
  } else {
    static constinit std::atomic<const Type*> cache = nullptr;
    const Type* type = cache.load(std::memory_order_acquire);
    return type ? *type : detail::DescribeCompiledType(typeid(T), &detail::DescribeType<T>, cache);
  }
}

}  // namespace pulselane
