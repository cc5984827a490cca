#pragma once

#include <algorithm>
#include <memory>
#include <ranges>
#include <string>

#include "base/Global.h"
#include "base/collections/OrderedMap.h"
#include "framework/core/ReflectionHelper.h"
#include "framework/services/log/Log.h"

namespace pulselane {

/// Base of the attributes that enter a class into a manager's registry.
class ManagerAttribute : public Attribute {
 public:
  static void Describe(TypeBuilder<ManagerAttribute>& type) { type.Property("IntTag", &ManagerAttribute::IntTag); }

  explicit ManagerAttribute(int intTag) : intTag_(intTag) {}

  int IntTag() const { return intTag_; }

  /// The described property whose value is the class's key in the registry.
  virtual std::string IndexName() const { return "IntTag"; }

 private:
  int intTag_;
};

/// One entry of a registry: a class and the attribute that entered it.
struct ClassData {
  const ManagerAttribute* Attribute = nullptr;
  const pulselane::Type* Type = nullptr;
};

/// What a start-up drives: it offers every attributed class to `CheckType`, then calls `Init`, then `Start`.
class IManager {
 public:
  virtual ~IManager() = default;

  virtual void Init() = 0;
  virtual void Start() = 0;
  virtual void CheckType(const Type& type) = 0;
};

/// Base of the manager `T`, which indexes the classes that carry the attribute `V` by keys of type `I`. Main thread
/// only.
template <class T, class V, class I>
class ManagerBase : public Object, public IManager {
 public:
  static void Describe(TypeBuilder<ManagerBase>& type) {
    type.template Generic<ManagerBase, T, V, I>().template Interface<IManager>().StaticProperty("Ins", &Ins);
  }

  static T& Ins() { return Global<T>::Get(); }

  void Init() override {}
  void Start() override {}

  /// Registers a class that itself carries a `V`. Of two with one key, the later stays.
  void CheckType(const Type& type) override {
    const V* attribute = type.Attributes().Find<V>();
    if (!attribute) return;
    // The key's property is looked up once, on the first registration, and serves every later one.
    if (!indexProperty_) indexProperty_ = TypeOf<V>().FindField(attribute->IndexName());
    if (!indexProperty_) {
      throw MissingMemberError(TypeOf<V>().Name() + " has no property " + attribute->IndexName() + ".");
    }
    classDataMap_.insert_or_assign(indexProperty_->Get(attribute).template As<I>(), {attribute, &type});
  }

  /// Null for a class that is not registered.
  const ClassData* GetClassData(const Type& type) const {
    const auto entries = GetAllClassDatas();
    const auto found = std::ranges::find(entries, &type, &ClassData::Type);
    return found == entries.end() ? nullptr : &*found;
  }
  template <class Class>
  const ClassData* GetClassData() const {
    return GetClassData(TypeOf<Class>());
  }

  auto GetAllClassDatas() const { return std::views::values(classDataMap_); }

 protected:
  /// A new instance of the class under `tag`. Without one, logs an error and gives null.
  template <class Instance>
  std::shared_ptr<Instance> CreateInstance(const I& tag, Arguments arguments = {}) const {
    const ClassData* entry = GetClassData(tag);
    if (!entry) {
      Log::Error("没有找到:", tag, " -");
      return nullptr;
    }
    return ReflectionHelper::CreateInstance(*entry->Type, arguments).template As<std::shared_ptr<Instance>>();
  }

  /// The registry.
  OrderedMap<I, ClassData>& ClassDataMap() { return classDataMap_; }
  const OrderedMap<I, ClassData>& ClassDataMap() const { return classDataMap_; }

 private:
  /// Null for a tag that is not registered.
  const ClassData* GetClassData(const I& tag) const {
    const auto entry = classDataMap_.find(tag);
    return entry == classDataMap_.end() ? nullptr : &entry->second;
  }

  OrderedMap<I, ClassData> classDataMap_;
  const FieldInfo* indexProperty_ = nullptr;
};

}  // namespace pulselane
