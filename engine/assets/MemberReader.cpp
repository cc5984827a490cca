/*
 * Turns JSON values into reflected values and stores them in an object's fields. SetMembers walks
 * a JSON object, SetMember either patches the present struct or asks Read for a new value, and
 * Read chooses by type between enum, collection, asset, entity and literal, coming back to
 * SetMembers for a value spelled out member by member. An error gains a "Type.member: " prefix at
 * each SetMembers it passes through, so the final message gives the whole route. ForEachAssetKey
 * follows the same shapes without building anything, so a change in how Read finds assets has to
 * be mirrored there.
 */
#include "engine/assets/MemberReader.h"

#include <array>
#include <utility>

#include <fmt/format.h>

#include "base/Error.h"
#include "base/math/Math.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "engine/assets/Asset.h"

namespace pulselane {
namespace {

[[noreturn]] void ThrowExpected(std::string_view expected, const Json& value) {
  throw FormatError(fmt::format("Expected {}, not {}.", expected, value.Write()));
}

bool IsAsset(const Type& type) { return type.IsAssignableTo(TypeOf<Asset>()); }

bool IsReachedByPath(const Type& type) { return type.IsEntity() || type.Kind() == TypeKind::Interface; }

bool IsCollection(const Type& type) { return type.Kind() == TypeKind::List || type.Kind() == TypeKind::Dictionary; }

const std::string& ReadText(const Json& value) {
  if (!value.IsString()) ThrowExpected("a text", value);
  return value.AsString();
}

bool ReadBool(const Json& value) {
  if (!value.IsBool()) ThrowExpected("true or false", value);
  return value.AsBool();
}

template <class T>
T ReadNumber(const Json& value) {
  if constexpr (std::is_floating_point_v<T>) {
    if (!value.IsNumber()) ThrowExpected("a number", value);
    return static_cast<T>(value.AsDouble());
  } else {
    // The range check comes before the cast, which would otherwise wrap: 300 for a std::uint8_t
    // throws instead of becoming 44, and -1 is refused for the unsigned types.
    if (!(value.IsInt() || value.IsLong()) || !std::in_range<T>(value.AsLong())) {
      ThrowExpected("a whole number that fits", value);
    }
    return static_cast<T>(value.AsLong());
  }
}

/// A list of `N` numbers, or one number for all of them, as a `T` made of these.
template <class T, std::size_t N, class Number = float>
T ReadTuple(const Json& value) {
  if (!value.IsNumber() && !(value.IsArray() && value.AsArray().size() == N)) {
    ThrowExpected(fmt::format("{} numbers", N), value);
  }
  std::array<Number, N> numbers;
  // A lone number is read again for each position, so 2 as a Vector3 gives (2, 2, 2). The check
  // above has already made sure that an array holds exactly N elements.
  for (std::size_t i = 0; i < N; ++i) numbers[i] = ReadNumber<Number>(value.IsArray() ? value.AsArray()[i] : value);
  return std::apply([](auto... number) { return T{number...}; }, numbers);
}

Quaternion ReadRotation(const Json& value) { return FromEuler(ReadTuple<Vector3, 3>(value)); }

Color ReadColor(const Json& value) {
  if (value.IsArray()) return ReadTuple<Color, 4>(value);
  const std::vector<std::string> parts = Split(value.ToString(), '/');
  std::optional<Color> color = Color::FromHex(parts.front());
  if (!color) ThrowExpected("a colour such as \"#rrggbb\"", value);
  // Each part after the first scales the alpha, so "#ff0000/0.5/0.5" keeps a quarter of the alpha
  // that the hex part gave.
  for (std::size_t i = 1; i < parts.size(); ++i) color->a *= ParseNumber<float>(parts[i]);
  return *color;
}

Color32 ReadColor32(const Json& value) { return ToColor32(ReadColor(value)); }

Any ReadEnum(const Json& value, const Type& type) {
  if (const EnumMember* member = type.FindEnumMember(value.ToString())) return type.EnumFromInteger(member->Value);
  std::vector<std::string> names;
  for (const EnumMember& member : type.EnumMembers()) names.push_back(member.Name);
  ThrowExpected("one of " + Join(names, ", "), value);
}

/// A type that is written as something shorter than an object of its members.
struct Literal {
  const Type* ValueType;
  Any (*Read)(const Json&);
};

template <auto kRead>
Literal LiteralOf() {
  // The call inside decltype is never run; it only yields the return type, which decides the field
  // type this reader serves. The lambda captures nothing, so it converts to the plain function
  // pointer in Literal.
  return {&TypeOf<decltype(kRead(Json()))>(), [](const Json& value) { return Any(kRead(value)); }};
}

const Literal* FindLiteral(const Type& type) {
  static const std::array kLiterals{LiteralOf<ReadNumber<float>>(),
                                    LiteralOf<ReadNumber<double>>(),
                                    LiteralOf<ReadNumber<std::uint8_t>>(),
                                    LiteralOf<ReadNumber<std::int32_t>>(),
                                    LiteralOf<ReadNumber<std::uint32_t>>(),
                                    LiteralOf<ReadNumber<std::int64_t>>(),
                                    LiteralOf<ReadNumber<std::uint64_t>>(),
                                    LiteralOf<ReadBool>(),
                                    LiteralOf<ReadText>(),
                                    LiteralOf<ReadTuple<Vector2, 2>>(),
                                    LiteralOf<ReadTuple<Vector3, 3>>(),
                                    LiteralOf<ReadTuple<Vector4, 4>>(),
                                    LiteralOf<ReadTuple<Rect, 4>>(),
                                    LiteralOf<ReadTuple<RectOffset, 4, int>>(),
                                    LiteralOf<ReadRotation>(),
                                    LiteralOf<ReadColor>(),
                                    LiteralOf<ReadColor32>()};
  // Types are compared by address, so only exactly the listed types match. The array is static,
  // which keeps the returned pointer valid after the call.
  const auto found = std::ranges::find(kLiterals, &type, &Literal::ValueType);
  return found == kLiterals.end() ? nullptr : &*found;
}

std::string MemberNames(const Type& type) {
  std::vector<std::string> names;
  for (const FieldInfo* field : type.Fields()) {
    if (field->CanWrite() && !field->IsStatic) names.push_back(field->Name);
  }
  return names.empty() ? "none" : Join(names, ", ");
}

}  // namespace

// Members are set one by one, so when one throws, those before it have already been changed in
// `target`.
void MemberReader::SetMembers(Any& target, const Type& type, const Json& members) const {
  if (!members.IsObject()) ThrowExpected(fmt::format("the members of {}", type.Name()), members);
  for (const auto& [name, value] : members.AsObject()) {
    const FieldInfo* field = type.FindField(name);
    // A static field is refused like an unknown name, since a document may only set what belongs
    // to this one object.
    if (!field || field->IsStatic) {
      throw FormatError(fmt::format("{} has no member \"{}\"; it has {}.", type.Name(), name, MemberNames(type)));
    }
    try {
      SetMember(target, *field, value);
    } catch (const Error& error) {
      throw FormatError(fmt::format("{}.{}: {}", type.Name(), name, error.what()));
    }
  }
}

void MemberReader::SetMember(Any& target, const FieldInfo& field, const Json& value) const {
  const Type& type = *field.ValueType;
  // A struct starts from its present value, so that the members which are left out keep their owner's defaults.
  Any present = value.IsObject() && type.Kind() == TypeKind::Struct ? field.Get(target) : Any();
  if (present.HasValue()) SetMembers(present, type, value);
  // A patched struct is stored with a single Set once all its written members are in; if one of
  // them fails, the field is not set at all.
  field.Set(target, present.HasValue() ? present : Read(value, type));
}

// The order of the checks matters. Null comes first and gives an empty Any for whatever type is
// asked, which is why entity handles can still be null without a finder. Assets come before paths
// and literals, so a text is taken as a key wherever an asset is expected.
Any MemberReader::Read(const Json& value, const Type& type) const {
  if (value.IsNull()) return {};
  if (type.Kind() == TypeKind::Enum) return ReadEnum(value, type);
  if (IsCollection(type)) return ReadCollection(value, type);
  if (IsAsset(type) && value.IsString()) return ReadAsset(value.AsString(), type);
  if (IsReachedByPath(type)) {
    if (!findEntity_) ThrowExpected("null outside a template", value);
    return findEntity_(ReadText(value), type);
  }
  // A struct with a short form may also be written as an object: a Vector3 given as [1, 2, 3] goes
  // to its literal reader, while one given as an object is created and filled by SetMembers.
  const bool isSpelledOut = value.IsObject() && type.Kind() == TypeKind::Struct;
  if (const Literal* literal = FindLiteral(type); literal && !isSpelledOut) return literal->Read(value);
  Any created = type.Create();
  SetMembers(created, type, value);
  return created;
}

Any MemberReader::ReadAsset(const std::string& key, const Type& type) const {
  // A null from the finder becomes an exception, so a misspelt key is not mistaken for a null that
  // was written on purpose.
  if (std::shared_ptr<Asset> asset = findAsset_(key, type)) return asset;
  throw FileNotFoundError(fmt::format("There is no {} \"{}\".", type.Name(), key));
}

Any MemberReader::ReadCollection(const Json& value, const Type& type) const {
  // The last generic argument is the element of a list and the value of a dictionary; a
  // dictionary's first argument is its key.
  const Type& elementType = *type.GenericArguments().back();
  Any collection = type.Create();
  if (type.Kind() == TypeKind::List) {
    if (!value.IsArray()) ThrowExpected("a list", value);
    for (const Json& element : value.AsArray()) type.AddEntry(collection, {}, Read(element, elementType));
  } else {
    if (!value.IsObject()) ThrowExpected("an object", value);
    for (const auto& [key, element] : value.AsObject()) {
      // JSON keys are texts, so the dictionary's key type has to be one that Read can make from a
      // text, such as a string or an enum.
      type.AddEntry(collection, Read(key, *type.GenericArguments().front()), Read(element, elementType));
    }
  }
  return collection;
}

void MemberReader::ForEachAssetKey(const Json& value, const Type& type, const AssetKeyVisitor& visit) {
  const Type* elementType = IsCollection(type) ? type.GenericArguments().back() : nullptr;
  if (value.IsString() && IsAsset(type)) {
    visit(value.AsString(), type);
  } else if (value.IsArray() && elementType) {
    for (const Json& element : value.AsArray()) ForEachAssetKey(element, *elementType, visit);
  } else if (value.IsObject()) {
    for (const auto& [name, member] : value.AsObject()) {
      const FieldInfo* field = type.FindField(name);
      // A described field decides the type first; otherwise the collection's element type is used,
      // which covers dictionary entries. An unknown member of an ordinary type has neither and is
      // skipped here, leaving SetMembers to report it.
      if (const Type* memberType = field ? field->ValueType : elementType) ForEachAssetKey(member, *memberType, visit);
    }
  }
}

}  // namespace pulselane
