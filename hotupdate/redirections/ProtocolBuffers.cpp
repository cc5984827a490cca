/*
 * Converts between message bytes, class instances and JSON through a schema built at run time from
 * the `MessageField` marks of a class. Both public functions fetch the schema of the type and make
 * a dynamic message from it. Reading parses the bytes into that message and copies its set fields
 * to a new instance; writing copies an instance's fields into the message, which protobuf then
 * prints. Message and class are matched by field name throughout. Schemas are built on first use
 * and kept in a global map under the type's address.
 */
#include "hotupdate/redirections/ProtocolBuffers.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/util/json_util.h>

#include "base/Error.h"
#include "base/Global.h"
#include "base/object/AnyNumber.h"
#include "base/text/Strings.h"

namespace pulselane::ProtocolBuffers {
namespace {

namespace pb = google::protobuf;
using WireField = pb::FieldDescriptor;
using WireType = pb::FieldDescriptorProto::Type;

constexpr int kDeepestMessage = 100;

const Type& ElementOf(const FieldInfo& field) {
  return field.ValueType->Kind() == TypeKind::List ? *field.ValueType->GenericArguments()[0] : *field.ValueType;
}

std::string_view PlainEncoding(const Type& type) {
  // An enumeration travels as a plain integer, so the schema needs no enum definitions;
  // `ReadElement` turns the number back. A type not handled here gives its own name, which
  // `AddField` rejects if protobuf has no such encoding.
  if (type.Is<int>() || type.Kind() == TypeKind::Enum) return "int32";
  if (type.Is<std::int64_t>()) return "int64";
  return type.Kind() == TypeKind::Class ? "message" : std::string_view(type.Name());  // bool, float, double, string
}

/// The message types of one class and of all that it nests.
class Schema : private pb::DescriptorPool::ErrorCollector {
 public:
  explicit Schema(const Type& root) : types_{&root} {
    pb::FileDescriptorProto file;
    file.set_name("schema");
    file.set_syntax("proto3");
    // `AddMessage` may append to `types_` while this runs, so the loop goes by index and reads the
    // size anew each time. If the root has a field of class B, B is listed at index 1 as
    // "Message1" and described on the next pass. A class that refers to itself is already listed,
    // so the loop ends.
    for (std::size_t index = 0; index < types_.size(); ++index) AddMessage(*file.add_message_type(), *types_[index]);
    file_ = pool_.BuildFileCollectingErrors(file, this);
    // The pool reports problems through `AddError`, which keeps the last one for this text. Two
    // fields with the same number end up here, for example.
    if (!file_) throw ArgumentError(fmt::format("{} is no valid message: {}", root.FullName(), problem_));
  }

  static Schema& Of(const Type& type) {
    // `try_emplace` builds a schema only for a new key. It builds it in place, as a descriptor
    // pool can be neither copied nor moved, and map nodes stay put, so the reference remains
    // valid. If the constructor throws, nothing is stored and the next call tries again.
    return Global<std::map<const Type*, Schema>>::Get().try_emplace(&type, type).first->second;
  }
  std::unique_ptr<pb::Message> NewMessage() {
    // Index 0 is the root, since `types_` starts with it. The message depends on the factory and
    // must be destroyed before this schema.
    return std::unique_ptr<pb::Message>(factory_.GetPrototype(file_->message_type(0))->New());
  }

 private:
  /// Lists a type that is new, to be added in its turn.
  std::string NameOf(const Type& type) {
    if (std::ranges::find(types_, &type) == types_.end()) types_.push_back(&type);
    // Numbered names cannot clash and are valid protobuf identifiers, whatever the class is
    // called.
    return fmt::format("Message{}", std::ranges::find(types_, &type) - types_.begin());
  }

  void AddMessage(pb::DescriptorProto& message, const Type& type) {
    message.set_name(NameOf(type));
    for (const FieldInfo* field : type.Fields()) {
      if (const auto* mark = field->Attributes.Find<MessageField>()) AddField(*message.add_field(), *field, *mark);
    }
  }

  void AddField(pb::FieldDescriptorProto& wire, const FieldInfo& field, const MessageField& mark) {
    const std::string_view encoding = mark.Encoding.empty() ? PlainEncoding(ElementOf(field)) : mark.Encoding;
    WireType wireType{};
    // The mark "sint32" becomes "TYPE_SINT32", which protobuf looks up among its own enumerators.
    if (!pb::FieldDescriptorProto::Type_Parse("TYPE_" + ToUpper(encoding), &wireType)) {
      throw ArgumentError(fmt::format("The field {} cannot be encoded as {}.", field.Name, encoding));
    }
    wire.set_name(field.Name);
    wire.set_number(mark.Number);
    wire.set_type(wireType);
    if (wireType == pb::FieldDescriptorProto::TYPE_MESSAGE) wire.set_type_name(NameOf(ElementOf(field)));
    if (field.ValueType->Kind() == TypeKind::List) wire.set_label(pb::FieldDescriptorProto::LABEL_REPEATED);
  }

  void AddError(const std::string&, const std::string&, const pb::Message*, ErrorLocation,
                const std::string& message) override {
    problem_ = message;
  }

  std::vector<const Type*> types_;
  std::string problem_;
  // Declared before the factory so that it is destroyed after it: the factory's prototypes use
  // descriptors that the pool owns, as does `file_`.
  pb::DescriptorPool pool_;
  pb::DynamicMessageFactory factory_;
  const pb::FileDescriptor* file_;
};

Any ReadMessage(const pb::Message& message, const Type& type);

/// `index` counts only for a repeated field.
Any ReadElement(const pb::Message& message, const WireField* wire, int index, const Type& type) {
  using R = pb::Reflection;
  const auto read = [&](auto single, auto repeated) {
    const R& access = *message.GetReflection();
    return wire->is_repeated() ? (access.*repeated)(message, wire, index) : (access.*single)(message, wire);
  };
  // Goes by the type in memory, which several encodings share: int32, sint32 and sfixed32 are one
  // case, and bytes are read as a string. Nested messages leave the switch by the default.
  switch (wire->cpp_type()) {
    case WireField::CPPTYPE_INT32: {
      const int number = read(&R::GetInt32, &R::GetRepeatedInt32);
      return type.Kind() == TypeKind::Enum ? type.EnumFromInteger(number) : Any(number);
    }
    case WireField::CPPTYPE_INT64: return read(&R::GetInt64, &R::GetRepeatedInt64);
    case WireField::CPPTYPE_UINT32: return read(&R::GetUInt32, &R::GetRepeatedUInt32);
    case WireField::CPPTYPE_UINT64: return read(&R::GetUInt64, &R::GetRepeatedUInt64);
    case WireField::CPPTYPE_FLOAT: return read(&R::GetFloat, &R::GetRepeatedFloat);
    case WireField::CPPTYPE_DOUBLE: return read(&R::GetDouble, &R::GetRepeatedDouble);
    case WireField::CPPTYPE_BOOL: return read(&R::GetBool, &R::GetRepeatedBool);
    case WireField::CPPTYPE_STRING: return read(&R::GetString, &R::GetRepeatedString);
    default: break;
  }
  const R& access = *message.GetReflection();
  return ReadMessage(
      wire->is_repeated() ? access.GetRepeatedMessage(message, wire, index) : access.GetMessage(message, wire), type);
}

Any ReadMessage(const pb::Message& message, const Type& type) {
  Any instance = type.Create();
  std::vector<const WireField*> present;
  // Lists only fields that are set. In proto3 a plain number sent as 0 does not count as set, so
  // its field keeps what `Create` gave it.
  message.GetReflection()->ListFields(message, &present);
  for (const WireField* wire : present) {
    // Found without a check because the schema took its names from this very class; `type` must be
    // the one the message was made for.
    const FieldInfo& field = *type.FindField(wire->name());
    Any value = wire->is_repeated() ? field.ValueType->Create() : ReadElement(message, wire, 0, *field.ValueType);
    // Zero for a single field, whose value is already read, so the loop is skipped.
    const int count = wire->is_repeated() ? message.GetReflection()->FieldSize(message, wire) : 0;
    for (int index = 0; index < count; ++index) {
      field.ValueType->AddEntry(value, {}, ReadElement(message, wire, index, ElementOf(field)));
    }
    field.Set(instance, value);
  }
  return instance;
}

/// Whether the field's encoding holds the number whole. A script may have put any number into a field, and one that
/// does not fit must not be cut to fit.
template <class T, class Held>
bool Fits(Held number) {
  if constexpr (std::floating_point<T>) {
    // Any number is accepted here, at the cost of rounding: 0.1 held as a double loses digits in a
    // float field.
    return true;
  } else if constexpr (std::floating_point<Held>) {
    // The order matters. The first test drops fractions and NaN, the second infinities and numbers
    // too large for the cast, which would be undefined. So 3.0 fits an int32, 2.5 fails at once,
    // and 1e10 passes both but fails the range test as an integer.
    return number == std::trunc(number) && std::abs(number) < 0x1p63 && Fits<T>(static_cast<std::int64_t>(number));
  } else {
    // Thus -1 goes into a uint64 field as 18446744073709551615, but is refused for a uint32 field.
    return std::in_range<T>(number) || std::same_as<T, std::uint64_t>;  // whose upper half is negative in scripts
  }
}

template <class T, class Held>
T Narrowed(Held number) {
  if (!Fits<T>(number)) throw InvalidCastError(fmt::format("{} does not fit its field of the message.", number));
  if constexpr (std::integral<T> && std::floating_point<Held>) {
    return static_cast<T>(static_cast<std::int64_t>(number));  // a negative one cannot go straight to an unsigned T
  } else {
    // NOLINTNEXTLINE(bugprone-signed-char-misuse): a signed char is a small number here, and keeps its sign
    return static_cast<T>(number);
  }
}

template <class T>
T NumberIn(const Any& value) {
  if (value.GetType().Kind() == TypeKind::Enum) return Narrowed<T>(value.GetType().EnumToInteger(value));
  T number{};
  // `VisitNumber` says whether the value was a number at all; if not, `As` has the last word.
  return VisitNumber(value, [&](auto held) { number = Narrowed<T>(held); }) ? number : value.As<T>();
}

void WriteMessage(pb::Message& message, const Any& instance, int depth);

void WriteElement(pb::Message& message, const WireField* wire, const Any& value, int depth) {
  using R = pb::Reflection;
  const R& access = *message.GetReflection();
  const auto write = [&](auto set, auto add, auto element) {
    (access.*(wire->is_repeated() ? add : set))(&message, wire, std::move(element));
  };
  switch (wire->cpp_type()) {
    case WireField::CPPTYPE_INT32: return write(&R::SetInt32, &R::AddInt32, NumberIn<std::int32_t>(value));
    case WireField::CPPTYPE_INT64: return write(&R::SetInt64, &R::AddInt64, NumberIn<std::int64_t>(value));
    case WireField::CPPTYPE_UINT32: return write(&R::SetUInt32, &R::AddUInt32, NumberIn<std::uint32_t>(value));
    case WireField::CPPTYPE_UINT64: return write(&R::SetUInt64, &R::AddUInt64, NumberIn<std::uint64_t>(value));
    case WireField::CPPTYPE_FLOAT: return write(&R::SetFloat, &R::AddFloat, NumberIn<float>(value));
    case WireField::CPPTYPE_DOUBLE: return write(&R::SetDouble, &R::AddDouble, NumberIn<double>(value));
    case WireField::CPPTYPE_BOOL: return write(&R::SetBool, &R::AddBool, value.As<bool>());
    case WireField::CPPTYPE_STRING: return write(&R::SetString, &R::AddString, value.As<std::string>());
    default: break;
  }
  // A list entry gets a new message of its own, while a single field's message is created on first
  // access.
  WriteMessage(wire->is_repeated() ? *access.AddMessage(&message, wire) : *access.MutableMessage(&message, wire), value,
               depth + 1);
}

void WriteMessage(pb::Message& message, const Any& instance, int depth) {
  // The outermost message has depth 0, so 101 levels pass and the next one throws. An object that
  // refers to itself would otherwise recurse until the stack ran out; an honest chain of that
  // depth is refused as well.
  if (depth > kDeepestMessage) throw FormatError("The message contains itself.");
  for (const FieldInfo* field : instance.GetType().Fields()) {
    const WireField* wire = message.GetDescriptor()->FindFieldByName(field->Name);
    const Any value = wire ? field->Get(instance) : Any();
    // Skips both a field without a mark, which has no counterpart in the message, and a marked one
    // that holds nothing.
    if (!value.HasValue()) continue;
    const auto write = [&](const Any&, const Any& element) { WriteElement(message, wire, element, depth); };
    wire->is_repeated() ? field->ValueType->ForEachEntry(value, write) : write({}, value);
  }
}

}  // namespace

Any Deserialize(const Type& type, std::string_view bytes) {
  const auto message = Schema::Of(type).NewMessage();
  // Fields the schema does not know are no error: protobuf sets them aside and they never reach
  // the instance.
  if (!message->ParseFromString(std::string(bytes))) throw FormatError("The bytes are no " + type.FullName() + ".");
  return ReadMessage(*message, type);
}

std::string ToDiagnosticString(const Any& instance) {
  const auto message = Schema::Of(instance.GetType()).NewMessage();
  WriteMessage(*message, instance, 0);
  std::string json;
  // With its default options protobuf leaves out plain fields that are zero, quotes 64-bit
  // integers and turns a name such as player_id into playerId.
  if (const auto status = pb::util::MessageToJsonString(*message, &json); !status.ok()) {
    throw FormatError(status.ToString());
  }
  return json;
}

}  // namespace pulselane::ProtocolBuffers
