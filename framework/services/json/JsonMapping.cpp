#include "framework/services/json/JsonMapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <mutex>
#include <unordered_map>

#include <fmt/format.h>

#include "base/Debug.h"
#include "base/Global.h"
#include "base/object/AnyNumber.h"
#include "base/text/DateTime.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "framework/core/ReflectionHelper.h"
#include "framework/services/text/Primitives.h"

namespace pulselane {
namespace {

/// The custom conversions of one direction, by type.
template <class Signature>
class Converters {
 public:
  static void Set(const Type& type, std::function<Signature> converter) {
    auto& self = Global<Converters>::Get();
    const std::scoped_lock lock(self.mutex_);
    self.byType_.insert_or_assign(&type, std::move(converter));
  }

  /// Empty when the type has none.
  static std::function<Signature> Find(const Type& type) {
    auto* self = Global<Converters>::Find();
    if (!self) return nullptr;
    const std::scoped_lock lock(self->mutex_);
    const auto found = self->byType_.find(&type);
    return found == self->byType_.end() ? nullptr : found->second;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<const Type*, std::function<Signature>> byType_;
};

using Exporters = Converters<Json(const Any&)>;
using Importers = Converters<Any(const Json&)>;

Any EnumFromText(std::string_view text, const Type& type) {
  if (const EnumMember* member = type.FindEnumMember(text)) return type.EnumFromInteger(member->Value);
  if (const auto number = TryParseNumber<std::int64_t>(text)) return type.EnumFromInteger(*number);
  throw ArgumentError(fmt::format("\"{}\" is no member of {}.", text, type.Name()));
}

/// Whether JSON holds the values of the type as strings.
bool IsTextual(const Type& type) { return type.Is<std::string>() || type.Is<char>() || type.Is<DateTime>(); }

/// Walks a parsed value and a type side by side. The rules say what to do at the leaves.
template <class Rules>
struct Mapper {
  static Any Map(const Json& value, const Type& type) {
    Any result;
    if (Rules::MapLeaf(value, type, result)) return result;
    result = Rules::Create(type);
    if (!result.HasValue()) return result;

    if (type.Kind() == TypeKind::List) {
      FillList(result, type, value.AsArray());
    } else if (type.Kind() == TypeKind::Dictionary) {
      FillDictionary(result, type, value.AsObject());
    } else {
      FillMembers(result, type, value.AsObject());
    }
    return result;
  }

  static void FillList(Any& list, const Type& type, const Json::Array& elements) {
    const Type& elementType = *type.GenericArguments()[0];
    for (const Json& element : elements) type.AddEntry(list, {}, Map(element, elementType));
  }

  static void FillDictionary(Any& dictionary, const Type& type, const Json::Object& members) {
    for (const auto& [name, member] : members) {
      const Any key = Rules::MapKey(name, *type.GenericArguments()[0]);
      if (key.HasValue()) type.AddEntry(dictionary, key, Map(member, *type.GenericArguments()[1]));
    }
  }

  static void FillMembers(Any& instance, const Type& type, const Json::Object& members) {
    for (const auto& [name, member] : members) {
      const FieldInfo* field = FindWritable(type, name);
      if (!field) continue;
      const auto fill = [&] { field->Set(instance, member.IsNull() ? Any() : Map(member, *field->ValueType)); };
      if constexpr (!Rules::kNamesFields) {
        fill();
      } else {
        try {
          fill();
        } catch (const std::exception& error) {
          throw FormatError(fmt::format("\"{}\" {}", name, error.what()));
        }
      }
    }
  }

  static const FieldInfo* FindWritable(const Type& type, std::string_view name) {
    const FieldInfo* nearest = type.FindField(name);
    if (!nearest || nearest->CanWrite()) return nearest;
    for (const FieldInfo* field : type.Fields()) {
      if (field->Name == name && field->CanWrite()) return field;
    }
    return nullptr;
  }
};

/// The rules of `ToObject`.
struct LenientRules {
  static constexpr bool kNamesFields = false;

  static bool MapLeaf(const Json& value, const Type& type, Any& result) {
    if (value.IsNull()) throw NullReferenceError(fmt::format("The JSON has null where a {} belongs.", type.Name()));
    if (type.Is<int>()) {
      result = IntOf(value);
    } else if (type.Is<bool>()) {
      result = value.IsBool() && value.AsBool();
    } else if (type.Is<std::string>()) {
      if (value.IsString()) result = value.AsString();
    } else if (type.Is<float>()) {
      result = FloatOf(value);
    } else if (type.Is<double>()) {
      // Kept on purpose: any number, not only one written with a fraction, as the reader gives 3 the int kind, and a
      // double field that read 0 from it would lose the value.
      result = value.IsNumber() ? value.AsDouble() : 0.0;
    } else if (type.Is<std::int64_t>()) {
      // Kept on purpose: likewise an int, and a whole double such as 1e10, which the reader gives the double kind.
      result = LongOf(value);
    } else if (type.Kind() == TypeKind::Enum) {
      result = type.HasPlainIntValues() ? Any(IntOf(value)) : EnumFromText(value.ToString(), type);
    } else {
      return false;
    }
    return true;
  }

  static Any MapKey(const std::string& name, const Type& type) {
    return type.Is<std::string>() || type.Is<int>() || type.Is<float>() ? Primitives::Parse(name, type) : Any();
  }

  static Any Create(const Type& type) {
    try {
      return ReflectionHelper::CreateInstance(type, {});
    } catch (const std::exception& error) {
      Debug::LogError("not support parse type " + type.Name());
      Debug::LogError(ErrorText(error));
      return {};
    }
  }

  static int IntOf(const Json& value) { return value.IsInt() ? value.AsInt() : 0; }

  static std::int64_t LongOf(const Json& value) {
    if (value.IsInt() || value.IsLong()) return value.AsLong();
    const double number = value.IsDouble() ? value.AsDouble() : 0;
    return number == std::trunc(number) && std::abs(number) < 0x1p63 ? static_cast<std::int64_t>(number) : 0;
  }

  static float FloatOf(const Json& value) {
    const bool fits = value.IsNumber() && std::abs(value.AsDouble()) <= std::numeric_limits<float>::max();
    return fits ? value.AsFloat() : ParseNumber<float>(value.ToString());
  }
};

/// The rules of `JsonMapper::FromJson`.
struct ExactRules {
  static constexpr bool kNamesFields = false;

  static bool MapLeaf(const Json& value, const Type& type, Any& result) {
    if (value.IsNull()) return true;
    if (const auto importer = Importers::Find(type)) {
      result = importer(value);
    } else if (type.Is<Json>()) {
      result = value;
    } else if (type.Is<Any>()) {
      result = Untyped(value);
    } else if (IsTextual(type)) {
      result = MapKey(value.AsString(), type);
    } else if (type.Kind() == TypeKind::Primitive || type.Kind() == TypeKind::Enum) {
      result = MapKey(value.ToString(), type);
    } else {
      return false;
    }
    return true;
  }

  static Any MapKey(const std::string& text, const Type& type) {
    return type.Kind() == TypeKind::Enum ? EnumFromText(text, type) : Primitives::Parse(text, type);
  }

  static Any Create(const Type& type) { return type.Create(); }

  /// What a value is when its target does not say.
  static Any Untyped(const Json& value) {
    switch (value.Kind()) {
      case JsonKind::Object: return Mapper<ExactRules>::Map(value, TypeOf<OrderedMap<std::string, Any>>());
      case JsonKind::Array: return Mapper<ExactRules>::Map(value, TypeOf<std::vector<Any>>());
      case JsonKind::Int: return value.AsInt();
      case JsonKind::Long: return value.AsLong();
      case JsonKind::Double: return value.AsDouble();
      case JsonKind::Boolean: return value.AsBool();
      default: return value.AsString();
    }
  }
};

std::string_view KindName(const Json& value) {
  constexpr std::array kNames = {"null",     "an object", "an array", "a string",
                                 "a number", "a number",  "a number", "a boolean"};
  return kNames[static_cast<std::size_t>(value.Kind())];
}

[[noreturn]] void ThrowWrongKind(const Json& value, const Type& type) {
  throw FormatError(fmt::format("holds {} where {} belongs", KindName(value), type.Name()));
}

[[noreturn]] void ThrowMisfit(const Json& value, const Type& type) {
  throw FormatError(fmt::format("holds {}, which does not fit {}", value.Write(), type.Name()));
}

/// The rules of `ToRecord`: a value of its target's own kind, which fits it, or a failure that says which field.
struct CheckedRules {
  static constexpr bool kNamesFields = true;

  static bool MapLeaf(const Json& value, const Type& type, Any& result) {
    if (value.IsNull()) throw FormatError(fmt::format("holds null where {} belongs", type.Name()));
    if (type.Kind() == TypeKind::Enum) {
      result = EnumOf(value, type);
    } else if (type.Is<bool>()) {
      if (!value.IsBool()) ThrowWrongKind(value, type);
      result = value.AsBool();
    } else if (type.Kind() == TypeKind::Text) {
      if (!value.IsString()) ThrowWrongKind(value, type);
      result = type.Is<std::string>() ? Any(value.AsString()) : ExactRules::MapKey(value.AsString(), type);
    } else if (type.Kind() == TypeKind::Primitive) {
      result = NumberOf(value, type);
    } else {
      if (type.Kind() == TypeKind::List ? !value.IsArray() : !value.IsObject()) ThrowWrongKind(value, type);
      return false;
    }
    return true;
  }

  static Any NumberOf(const Json& value, const Type& type) {
    if (!value.IsNumber()) ThrowWrongKind(value, type);
    const bool isWhole = !value.IsDouble() || value.AsDouble() == std::trunc(value.AsDouble());
    if (type.Is<double>()) return value.AsDouble();
    if (type.Is<float>()) {
      if (std::abs(value.AsDouble()) > std::numeric_limits<float>::max()) ThrowMisfit(value, type);
      return value.AsFloat();
    }
    if (!isWhole) ThrowMisfit(value, type);
    try {
      return Primitives::Parse(value.IsDouble() ? NumberText(value.AsDouble()) : value.Write(), type);
    } catch (const std::exception&) {
      ThrowMisfit(value, type);
    }
  }

  static Any EnumOf(const Json& value, const Type& type) {
    if (value.IsString()) {
      if (const EnumMember* member = type.FindEnumMember(value.AsString())) return type.EnumFromInteger(member->Value);
      throw FormatError(fmt::format("holds \"{}\", which is no member of {}", value.AsString(), type.Name()));
    }
    if (!value.IsInt() && !value.IsLong()) ThrowWrongKind(value, type);
    const auto members = type.EnumMembers();
    if (std::ranges::find(members, value.AsLong(), &EnumMember::Value) == members.end()) {
      throw FormatError(fmt::format("holds {}, which names no value of {}", value.AsLong(), type.Name()));
    }
    return type.EnumFromInteger(value.AsLong());
  }

  static Any MapKey(const std::string& name, const Type& type) { return ExactRules::MapKey(name, type); }

  static Any Create(const Type& type) { return type.Create(); }
};

template <Numeric T>
Json NumberToJson(T number) {
  if constexpr (std::floating_point<T>) {
    return static_cast<double>(number);
  } else if (std::in_range<std::int32_t>(number)) {
    return static_cast<std::int32_t>(number);
  } else {
    // The upper half of the unsigned 64-bit numbers survives only as text.
    return std::in_range<std::int64_t>(number) ? Json(static_cast<std::int64_t>(number)) : Json(NumberText(number));
  }
}

Json Export(const Any& value, int depth);

Json ExportComposite(const Any& value, const Type& type, int depth) {
  if (depth > Json::kMaxDepth) throw FormatError(fmt::format("A {} is nested too deeply for JSON.", type.Name()));
  Json json = type.Kind() == TypeKind::List ? Json(Json::Array()) : Json(Json::Object());
  if (type.Kind() == TypeKind::List) {
    type.ForEachEntry(value, [&](const Any&, const Any& element) { json.Append(Export(element, depth)); });
  } else if (type.Kind() == TypeKind::Dictionary) {
    type.ForEachEntry(value, [&](const Any& key, const Any& entry) { json.Set(key.ToString(), Export(entry, depth)); });
  } else {
    for (const FieldInfo* field : type.Fields()) {
      if (field->CanWrite() && !field->IsStatic) json.Set(field->Name, Export(field->Get(value), depth));
    }
  }
  return json;
}

Json Export(const Any& value, int depth) {
  if (!value.HasValue()) return {};
  const Type& type = value.GetType();
  if (const auto exporter = Exporters::Find(type)) return exporter(value);
  if (type.Is<Json>()) return value.As<Json>();
  if (type.Is<bool>()) return value.As<bool>();
  if (IsTextual(type)) return value.ToString();
  if (type.Kind() == TypeKind::Enum) return NumberToJson(type.EnumToInteger(value));

  Json number;
  if (VisitNumber(value, [&](auto held) { number = NumberToJson(held); })) return number;
  return ExportComposite(value, type, depth + 1);
}

}  // namespace

Any ToObject(const Json& value, const Type& type) { return Mapper<LenientRules>::Map(value, type); }

Any ToRecord(const Json& value, const Type& type) {
  if (!value.IsObject()) throw FormatError(fmt::format("it is {}, not an object", KindName(value)));
  return Mapper<CheckedRules>::Map(value, type);
}

RecordReader::RecordReader(const Type& type, std::string_view idField)
    : type_(type), idField_(type.FindField(idField)) {}

void RecordReader::Add(std::string_view name, const Json& value) {
  ++count_;
  const std::string label = name.empty() ? fmt::format("record {}", count_) : fmt::format("record \"{}\"", name);
  try {
    Any record = ToRecord(value, type_);
    const int id = idField_ ? idField_->Get(record).As<int>() : count_;
    if (const auto earlier = indexById_.find(id); earlier != indexById_.end()) {
      Problems.push_back(
          fmt::format("{} has the ID {} of {}, which it replaces", label, id, entries_[earlier->second]->Label));
      entries_[earlier->second].reset();
    }
    indexById_.insert_or_assign(id, entries_.size());
    entries_.push_back(Entry{label, std::move(record), value});
  } catch (const std::exception& error) {
    Problems.push_back(fmt::format("{} is left out: {}", label, error.what()));
  }
}

std::vector<RecordReader::Entry> RecordReader::Take() {
  std::vector<Entry> kept;
  for (auto& entry : entries_) {
    if (entry) kept.push_back(std::move(*entry));
  }
  entries_.clear();
  indexById_.clear();
  return kept;
}

namespace JsonMapper {

Json ToJson(const Any& value) { return Export(value, 0); }

Any FromJson(const Json& value, const Type& type) { return Mapper<ExactRules>::Map(value, type); }

void RegisterExporter(const Type& type, std::function<Json(const Any&)> exporter) {
  Exporters::Set(type, std::move(exporter));
}

void RegisterImporter(const Type& type, std::function<Any(const Json&)> importer) {
  Importers::Set(type, std::move(importer));
}

}  // namespace JsonMapper
}  // namespace pulselane
