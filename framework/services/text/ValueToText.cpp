/*
 * Writes a value as table text by looking at its runtime type. `ConverToString` is the centre: it
 * hands vectors, colours, enumerations, collections and pairs to helpers, and those for vectors,
 * collections and pairs call back into it for their parts, so nested values follow the same rules.
 * Another type goes through its marked method if it has one, and otherwise through its ordinary
 * text. The list of convertible types stands apart, as `ConverToString` does not consult it.
 */
#include "framework/services/text/ValueToText.h"

#include <algorithm>

#include "framework/services/reflection/CollectionTypes.h"
#include "framework/services/reflection/TypeEx.h"

namespace pulselane::StringExtention {
namespace {

std::string Bracketed(std::initializer_list<float> components) {
  return FBracket1 + ListConvertToString(components) + BBracket1;
}

std::string EnumName(const Any& value, const Type& type) {
  const auto members = type.EnumMembers();
  // Members are matched by number and the first match wins, so of two members with the same number
  // the one listed first gives the name.
  const auto member = std::ranges::find(members, type.EnumToInteger(value), &EnumMember::Value);
  return member == members.end() ? "" : member->Name;
}

std::string PairText(const Any& key, const Any& value) {
  return ConverToString(key) + Spriter2 + ConverToString(value);
}

std::string CollectionText(const Any& collection, const Type& type) {
  std::vector<std::string> entries;
  type.ForEachEntry(collection, [&](const Any& key, const Any& value) {
    // A list's key is dropped, while a dictionary's goes in front of its value, as in "a:1,b:2".
    entries.push_back(type.Kind() == TypeKind::List ? ConverToString(value) : PairText(key, value));
  });
  // The entries are text already, so this takes the outer `Join` and not this namespace's own,
  // which would convert each one again. The length is given because a single character has no
  // terminator.
  return pulselane::Join(entries, {&Spriter1, 1});
}

}  // namespace

std::string ConverToString(const Any& value) {
  if (!value.HasValue()) return "";
  // The order of the tests decides: an enumeration or a collection takes its built-in form here
  // even if its type has a marked method.
  const Type& type = value.GetType();
  if (type.Is<Vector2>()) return Vector2ToString(value.As<Vector2>());
  if (type.Is<Vector3>()) return Vector3ToString(value.As<Vector3>());
  if (type.Is<Vector4>()) return Vector4ToString(value.As<Vector4>());
  if (type.Is<Quaternion>()) return QuaternionToString(value.As<Quaternion>());
  if (type.Is<Color>()) return ColorToString(value.As<Color>());
  if (type.Kind() == TypeKind::Enum) return EnumName(value, type);
  if (type.Kind() == TypeKind::List || type.Kind() == TypeKind::Dictionary) return CollectionText(value, type);
  // Each `std::pair<K, V>` is a type of its own, so the test compares the generic definition, and
  // the halves are fetched by field name.
  if (type.GenericDefinition() == &TypeOf<Open<std::pair>>()) {
    return PairText(type.FindField("Key")->Get(value), type.FindField("Value")->Get(value));
  }
  if (CanConvertToString(type)) return ToStringableObjectConvertToString(value, type).value_or("");
  return value.ToString();
}

std::string Vector2ToString(const Vector2& value) { return Bracketed({value.x, value.y}); }

std::string Vector3ToString(const Vector3& value) { return Bracketed({value.x, value.y, value.z}); }

std::string Vector4ToString(const Vector4& value) { return Bracketed({value.x, value.y, value.z, value.w}); }

std::string QuaternionToString(const Quaternion& value) { return Bracketed({value.x, value.y, value.z, value.w}); }

std::string ColorToString(const Color& value) { return Bracketed({value.r, value.g, value.b}); }

bool CanConvertToString(const Type& type) { return TypeEx::FindMarkedMethod(type, TypeOf<ToString>()) != nullptr; }

std::optional<std::string> ToStringableObjectConvertToString(const Any& obj, const Type& type) {
  const Any text = TypeEx::InvokeMarkedMethod(type, TypeOf<ToString>(), obj);
  // A result that is not a string counts as no text, which `ConverToString` turns into the empty
  // one.
  return text.Is<std::string>() ? std::optional(text.As<std::string>()) : std::nullopt;
}

const std::vector<const Type*>& convertableTypes() {
  static const std::vector<const Type*> types = [] {
    std::vector<const Type*> listed;
    const auto add = [&]<class... T>() { (listed.push_back(&TypeOf<T>()), ...); };
    // The lambda has no argument to deduce its types from, so they are named through `operator()`.
    // The comma fold adds them in the written order.
    add.operator()<int, std::string, float, double, std::uint8_t, std::int64_t, bool, std::int16_t, std::uint32_t,
                   std::uint64_t, std::uint16_t, std::int8_t, Vector3, Vector2, Vector4, Quaternion, Color,
                   Open<DictionaryOf>, Open<std::pair>, Open<ListOf>, TypeEx::EnumBase, Open<ArrayOf>>();
    // Kept on purpose: the other spelling of each 64-bit type, a type of its own here, is the same number to a reader
    // of the text.
    add.operator()<long long, unsigned long long>();
    return listed;
  }();
  return types;
}

// Entries are compared by address, so a closed type such as a list of `int` does not match the
// open list.
bool IsConvertableType(const Type& type) {
  return (CanConvertFromString(type) && CanConvertToString(type)) ||
         std::ranges::find(convertableTypes(), &type) != convertableTypes().end();
}

}  // namespace pulselane::StringExtention
