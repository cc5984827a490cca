#include "framework/services/text/TextToValue.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "base/Debug.h"
#include "base/object/AnyNumber.h"
#include "base/reflection/TypeRegistry.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "engine/host/Random.h"
#include "framework/services/reflection/CollectionTypes.h"
#include "framework/services/reflection/TypeEx.h"
#include "framework/services/text/StringExtention.h"

namespace pulselane::StringExtention {
namespace {

template <Numeric T>
T ReadNumber(std::string_view text) {
  // Kept on purpose: a whole number is read as one first, as a double would lose the last digits of a large one:
  // 2^53 + 1 would come back as 2^53. Numbers are read in the invariant form, whatever the locale.
  if (const auto exact = TryParseNumber<T>(text)) return *exact;
  using Limits = std::numeric_limits<T>;
  const double nearest = std::nearbyint(ParseNumber<double>(text));
  if (Limits::is_integer && nearest >= Limits::lowest() && nearest < std::ldexp(1.0, Limits::digits)) {
    return static_cast<T>(nearest);
  }
  throw OverflowError(fmt::format("The number {} is out of range.", text));
}

bool ReadBool(std::string_view text) {
  if (const auto flag = TryParseBool(text)) return *flag;
  throw FormatError(fmt::format("\"{}\" is neither true nor false.", text));
}

std::string WithoutBrackets(std::string_view text) {
  std::string bare(Trim(text));
  std::erase_if(bare, [](char c) { return c == FBracket1 || c == BBracket1; });
  return bare;
}

/// False for the wrong number of components; throws for one that is no number.
bool ReadComponents(std::string_view text, std::span<float> components, char spriter) {
  std::ranges::fill(components, 0.f);
  const std::vector<std::string> parts = Split(WithoutBrackets(text), spriter);
  if (parts.size() != components.size()) return false;
  std::ranges::transform(parts, components.begin(), ParseNumber<float>);
  return true;
}

template <class Vector>
bool ParseVector(std::string_view text, Vector& result, char spriter) {
  try {
    return ReadComponents(text, {glm::value_ptr(result), Vector::length()}, spriter);
  } catch (const Error& error) {
    Debug::LogError(ErrorText(error));
    return false;
  }
}

/// What the parser made of the text, whether or not it succeeded.
template <class T>
T Parsed(std::string_view text, bool (*parse)(std::string_view, T&, char)) {
  T result;
  parse(text, result, Spriter1);
  return result;
}

/// A type of the framework, or of the language and `base` (numbers, `bool`, text): the types that a text may name
/// outside the short names.
const Type* FindFrameworkOrCoreType(std::string_view fullName) {
  const Module* framework = TypeRegistry::Get().FindModule("Framework");
  const Type* found = framework ? framework->Find(fullName) : nullptr;
  const auto consider = [&]<class T>(T) {
    if (TypeOf<T>().FullName() == fullName) found = &TypeOf<T>();
    return found != nullptr;
  };
  return found || AnyNumberType(consider) || consider(bool()) || consider(std::string()) ? found : nullptr;
}

/// The type that an entry is read as. Kept on purpose: an untyped list or dictionary is one of `Any`, which keeps its
/// entries as texts, where a list of texts would not be the type asked for and could not be taken as one.
const Type& EntryType(const Type& type) { return type.Is<Any>() ? TypeOf<std::string>() : type; }

Any ReadEntry(std::string_view text, const Type& type) { return AsMemberOf(type, GetValue(text, &EntryType(type))); }

Any ReadDictionary(std::string_view text, const Type& type) {
  Any dictionary = type.Create();
  for (const auto& [key, value] : ParseMap(text)) {
    type.AddEntry(dictionary, ReadEntry(key, *type.GenericArguments()[0]),
                  ReadEntry(value, *type.GenericArguments()[1]));
  }
  return dictionary;
}

Any ReadList(std::string_view text, const Type& type) {
  const Type& element = *type.GenericArguments()[0];
  const bool isArray = type.GenericDefinition() == &TypeOf<Open<ArrayOf>>();
  if (isArray && CollectionTypes::Rank(type) > 1) throw NotSupportedError("A text gives only arrays of one rank.");
  // An array's element type is looked for by name among the framework's types and the core ones, so that an array of
  // any other type is refused as one whose element type is unknown.
  if (isArray && FindFrameworkOrCoreType(Replace(type.FullName(), "[]", "")) != &element) {
    throw MissingMemberError(fmt::format("The element type of {} is not one that a text can name.", type.FullName()));
  }
  Any list = type.Create();
  for (const std::string& entry : isArray ? Split(text, Spriter1) : ParseList(text)) {
    Any read = ReadEntry(entry, element);
    if (!isArray) Debug::Log(fmt::format("{}  {}", entry, EntryType(element).Name()));
    type.AddEntry(list, {}, std::move(read));
  }
  return list;
}

Any Read(std::string_view text, const Type& type, const Any& defaultValue) {
  Any number;
  const auto readAs = [&]<class T>(T) {
    if (type.Is<T>()) number = ReadNumber<T>(text);
    return number.HasValue();
  };
  if (AnyNumberType(readAs)) return number;
  if (type.Is<std::string>()) return text;
  if (type.Is<bool>()) return ReadBool(text);
  if (type.Kind() == TypeKind::Enum) return GetValue(text, &type.EnumUnderlyingType());
  if (type.Is<Vector2>()) return Parsed(text, ParseVector2);
  if (type.Is<Vector3>()) return Parsed(text, ParseVector3);
  if (type.Is<Vector4>()) return Parsed(text, ParseVector4);
  if (type.Is<Quaternion>()) return Parsed(text, ParseQuaternion);
  if (type.Is<Color>()) return Parsed(text, ParseColor);
  if (type.Kind() == TypeKind::Dictionary) return ReadDictionary(text, type);
  if (type.Kind() == TypeKind::List) return ReadList(text, type);
  if (CanConvertFromString(type)) return ParseFromStringableObject(text, type);
  Debug::LogWarning("字符转换 没有适合的转换类型，返回默认值");
  return defaultValue;
}

/// Nothing also for a value type that cannot be made without arguments.
Any DefaultOf(const Type& type) {
  try {
    return TypeEx::DefaultForType(type);
  } catch (const MissingMemberError&) {
    return {};
  }
}

const Type* FindShortName(std::string_view name) {
  const std::pair<std::string_view, const Type*> names[] = {{"byte", &TypeOf<std::uint8_t>()},
                                                            {"sbyte", &TypeOf<std::int8_t>()},
                                                            {"short", &TypeOf<std::int16_t>()},
                                                            {"ushort", &TypeOf<std::uint16_t>()},
                                                            {"int", &TypeOf<int>()},
                                                            {"uint", &TypeOf<unsigned>()},
                                                            {"float", &TypeOf<float>()},
                                                            {"double", &TypeOf<double>()},
                                                            {"bool", &TypeOf<bool>()},
                                                            {"string", &TypeOf<std::string>()},
                                                            {"Vector2", &TypeOf<Vector2>()},
                                                            {"Vector3", &TypeOf<Vector3>()},
                                                            {"Vector4", &TypeOf<Vector4>()},
                                                            {"Quaternion", &TypeOf<Quaternion>()},
                                                            {"Color", &TypeOf<Color>()}};
  for (const auto& [shortName, type] : names) {
    if (shortName == name) return type;
  }
  return nullptr;
}

/// The type that rank suffixes such as "[]", "[,]" or "[][,,]" make of an element type, from the left.
const Type* ArrayType(const Type* element, std::string_view suffixes) {
  while (element && !suffixes.empty()) {
    const std::size_t close = suffixes.find(']');
    const std::string_view commas = suffixes.substr(1, close - 1);
    if (!suffixes.starts_with('[') || close == std::string_view::npos ||
        commas.find_first_not_of(',') != std::string_view::npos) {
      return nullptr;
    }
    element = &CollectionTypes::Array(*element, static_cast<int>(commas.size()) + 1);
    suffixes.remove_prefix(close + 1);
  }
  return element;
}

/// The short names, then lists and dictionaries by their leading word, then rank suffixes, then full names: so
/// "List<int>[]" is the list of ints, its element being what lies between the first "<" and the last ">".
/// Kept on purpose: a name that cannot be taken apart ("List" without its "<...>") or that nests deeper than any type
/// would is no type, rather than an error or a stack that runs out.
const Type* FindType(std::string_view name, int depth) {
  constexpr int kMaxDepth = 32;
  if (depth > kMaxDepth) return nullptr;
  name = Trim(name);
  if (const Type* known = FindShortName(name)) return known;

  const std::size_t open = name.find('<'), close = name.rfind('>');
  if (open != std::string_view::npos && close != std::string_view::npos && open < close) {
    const std::string_view inner = name.substr(open + 1, close - open - 1);
    if (name.starts_with("List")) {
      const Type* element = FindType(inner, depth + 1);
      return element ? &CollectionTypes::List(*element) : nullptr;
    }
    if (const std::size_t comma = inner.find(','); name.starts_with("Dictionary") && comma != std::string_view::npos) {
      const Type* key = FindType(inner.substr(0, comma), depth + 1);
      const Type* value = FindType(inner.substr(comma + 1), depth + 1);
      return key && value ? &CollectionTypes::Dictionary(*key, *value) : nullptr;
    }
  }
  if (const std::size_t bracket = name.find('['); bracket != std::string_view::npos && name.ends_with(']')) {
    return ArrayType(FindType(name.substr(0, bracket), depth + 1), name.substr(bracket));
  }
  return FindFrameworkOrCoreType(name);
}

}  // namespace

Any TryGetValue(std::string_view value, const Type* type, const Any& defaultValue) {
  if (!type) return "";
  try {
    if (!value.empty()) return Read(value, *type, defaultValue);
  } catch (const std::exception&) {
    Debug::LogWarning("字符转换 解析失败，返回默认值");
  }
  return DefaultOf(*type);
}

Any GetValue(std::string_view value, const Type* type) {
  return TryGetValue(value, type, type ? DefaultOf(*type) : Any());
}

Any AsMemberOf(const Type& type, const Any& value) {
  if (type.Kind() != TypeKind::Enum) return value;
  Any member = value;
  VisitNumber(value, [&](auto number) { member = type.EnumFromInteger(static_cast<std::int64_t>(number)); });
  return member;
}

bool ParseVector2(std::string_view text, Vector2& result, char spriter) { return ParseVector(text, result, spriter); }

bool ParseVector3(std::string_view text, Vector3& result, char spriter) { return ParseVector(text, result, spriter); }

bool ParseVector4(std::string_view text, Vector4& result, char spriter) { return ParseVector(text, result, spriter); }

bool ParseQuaternion(std::string_view text, Quaternion& result, char spriter) {
  Vector4 parts;
  const bool parsed = ParseVector(text, parts, spriter);
  result = Quaternion(parts.w, parts.x, parts.y, parts.z);
  return parsed;
}

bool ParseColor(std::string_view text, Color& result, char spriter) {
  constexpr std::size_t kMinLength = 9;
  result = Color::Clear();
  float channels[4];
  try {
    if (WithoutBrackets(text).size() < kMinLength || !ReadComponents(text, channels, spriter)) return false;
  } catch (const Error&) {
    return false;
  }
  result = {channels[0] / 255, channels[1] / 255, channels[2] / 255, channels[3] / 255};
  return true;
}

std::vector<std::string> ParseList(std::string_view text, char listSpriter) {
  std::vector<std::string> entries;
  for (const std::string& part : pulselane::Split(Trim(text), listSpriter, EmptyPieces::Drop)) {
    entries.emplace_back(Trim(part));
  }
  return entries;
}

OrderedMap<std::string, std::string> ParseMap(std::string_view text, char keyValueSpriter, char mapSpriter) {
  OrderedMap<std::string, std::string> map;
  for (const std::string& entry : Split(text, mapSpriter)) {
    const std::vector<std::string> pair = SplitAndTrim(entry, {keyValueSpriter});
    if (pair.size() == 2) map.emplace(pair[0], pair[1]);
  }
  return map;
}

float GetRandom(std::string_view text) {
  const std::vector<std::string> ends = Split(text, '~');
  const auto first = GetValue<float>(ends[0]);
  if (ends.size() == 1) return first;
  const auto second = GetValue<float>(ends[1]);
  return Random::Range(std::min(first, second), std::max(first, second));
}

bool CanConvertFromString(const Type& type) { return TypeEx::FindMarkedMethod(type, TypeOf<FromString>()) != nullptr; }

Any ParseFromStringableObject(std::string_view text, const Type& type) {
  return TypeEx::InvokeMarkedMethod(type, TypeOf<FromString>(), text);
}

const Type* GetTypeByString(std::string_view name) { return FindType(name, 0); }

}  // namespace pulselane::StringExtention
