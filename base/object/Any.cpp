#include "base/object/Any.h"

#include <fmt/format.h>

#include "base/Error.h"
#include "base/object/AnyNumber.h"
#include "base/reflection/TypeName.h"
#include "base/text/DateTime.h"
#include "base/text/Numbers.h"

namespace pulselane {

const Type& Any::GetType() const {
  if (box_) return box_->GetType();
  if (const Object* object = GetObject()) return object->GetType();
  throw NullReferenceError("There is no value to take the type of.");
}

std::shared_ptr<void> Any::Owner() const {
  if (object_) return object_;
  if (entity_) return {entity_->weak_from_this().lock(), entity_.Get()};
  const auto* shared = std::any_cast<std::shared_ptr<void>>(&value_);
  return shared ? *shared : nullptr;
}

std::string Any::ToString() const {
  if (const Object* object = GetObject()) return object->ToString();
  if (!box_) return {};
  if (box_->ToString) return box_->ToString(Address());
  if (const bool* flag = Find<bool>()) return std::string(BoolText(*flag));
  if (const auto* type = Find<const Type*>()) return (*type)->FullName();
  if (const auto* error = Find<std::exception_ptr>()) return ErrorText(*error);
  if (const auto* text = Find<std::string>()) return *text;
  if (const char* character = Find<char>()) return {*character};
  if (const auto* time = Find<DateTime>()) return DateTimeText(*time);
  if (std::string digits; VisitNumber(*this, [&](auto number) { digits = NumberText(number); })) return digits;
  return GetType().TextOf(*this);
}

bool Any::Equals(const Any& other) const {
  if (!box_ || !other.box_) return box_ == other.box_ && GetObject() == other.GetObject();
  return box_->Id == other.box_->Id && box_->Equals(Address(), other.Address());
}

void Any::StoreObject(Object* object) {
  if (auto* entity = dynamic_cast<Entity*>(object)) {
    entity_ = Handle<Entity>(entity);
  } else if (object) {
    // An object that no shared_ptr owns is only borrowed.
    object_ = {object->weak_from_this().lock(), object};
  }
}

void* Any::SharedAddress(std::any& value) { return std::any_cast<std::shared_ptr<void>&>(value).get(); }

void Any::ThrowNotA(const std::type_info& wanted, bool nothingIsNullReference) const {
  if (!HasValue() && nothingIsNullReference) throw NullReferenceError("The " + ReadableName(wanted) + " is missing.");
  throw InvalidCastError(
      fmt::format("Cannot cast {} to {}.", HasValue() ? GetType().FullName() : "nothing", ReadableName(wanted)));
}

}  // namespace pulselane
