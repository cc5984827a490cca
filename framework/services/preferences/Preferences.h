#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/object/Any.h"

namespace pulselane {

class Preferences;

/// Makes the preference store of a name.
class IFactory {
 public:
  virtual ~IFactory() = default;

  virtual std::shared_ptr<Preferences> Create(std::string_view name) = 0;
};

/// A named store of typed values that survive a restart. A missing or empty entry gives the caller's default; one
/// that cannot be decoded throws. Main thread only.
class Preferences {
 public:
  static constexpr std::string_view GLOBAL_NAME = "_GLOBAL_";
  /// Stands between an array's elements, and is not escaped inside them.
  static constexpr char ARRAY_SEPARATOR = '|';

  static std::shared_ptr<Preferences> GetGlobalPreferences() { return GetPreferences(GLOBAL_NAME); }
  /// The same store for the same name, until `DeleteAll`. Kept on purpose: the empty name is the global store's, as
  /// two stores over the same entries would overwrite each other's work.
  static std::shared_ptr<Preferences> GetPreferences(std::string_view name);
  /// Makes the stores from now on. Null brings back the default, which keeps them in the engine's `KeyValueStore`.
  static void SetFactory(std::shared_ptr<IFactory> factory);
  // These reach the stores that `GetPreferences` has made.
  static void SaveAll();
  static void DeleteAll();

  virtual ~Preferences() = default;

  const std::string& Name() const { return name_; }

  virtual Any GetObject(std::string_view key, const Type& type, const Any& defaultValue = {}) const = 0;
  virtual void SetObject(std::string_view key, const Any& value) = 0;
  /// An element that was stored as the empty text comes back as nothing.
  virtual std::vector<Any> GetArray(std::string_view key, const Type& elementType,
                                    std::vector<Any> defaultValue = {}) const = 0;
  virtual void SetArray(std::string_view key, const std::vector<Any>& values) = 0;
  virtual bool ContainsKey(std::string_view key) const = 0;
  virtual void Remove(std::string_view key) = 0;
  virtual void RemoveAll() = 0;
  /// Puts the store on the disk now.
  virtual void Save() = 0;
  /// Empties the store, also on the disk.
  virtual void Delete() = 0;

  // Kept on purpose: the typed forms are templates over the untyped ones, as a template cannot be virtual; a store
  // changes them by overriding the untyped ones.
  template <class T>
  T GetObject(std::string_view key, T defaultValue = {}) const {
    const Any value = GetObject(key, TypeOf<T>());
    return value.HasValue() ? value.As<T>() : defaultValue;
  }

  template <class T>
  void SetObject(std::string_view key, const T& value) {
    SetObject(key, Any(value));
  }

  template <class T>
  std::vector<T> GetArray(std::string_view key, std::vector<T> defaultValue = {}) const {
    std::vector<T> values;
    for (const Any& value : GetArray(key, TypeOf<T>())) values.push_back(value.HasValue() ? value.As<T>() : T{});
    return values.empty() ? defaultValue : values;
  }

  template <class T>
  void SetArray(std::string_view key, const std::vector<T>& values) {
    SetArray(key, std::vector<Any>(values.begin(), values.end()));
  }

  std::optional<std::string> GetString(std::string_view key, std::optional<std::string> defaultValue = {}) const {
    return GetObject<std::optional<std::string>>(key, std::move(defaultValue));
  }
  float GetFloat(std::string_view key, float defaultValue = 0) const { return GetObject<float>(key, defaultValue); }
  double GetDouble(std::string_view key, double defaultValue = 0) const { return GetObject<double>(key, defaultValue); }
  bool GetBool(std::string_view key, bool defaultValue = false) const { return GetObject<bool>(key, defaultValue); }
  int GetInt(std::string_view key, int defaultValue = 0) const { return GetObject<int>(key, defaultValue); }
  int64_t GetLong(std::string_view key, int64_t defaultValue = 0) const {
    return GetObject<int64_t>(key, defaultValue);
  }

  void SetString(std::string_view key, std::optional<std::string_view> value) { SetObject(key, value); }
  void SetFloat(std::string_view key, float value) { SetObject(key, value); }
  void SetDouble(std::string_view key, double value) { SetObject(key, value); }
  void SetBool(std::string_view key, bool value) { SetObject(key, value); }
  void SetInt(std::string_view key, int value) { SetObject(key, value); }
  void SetLong(std::string_view key, int64_t value) { SetObject(key, value); }

 protected:
  /// The empty name stands for the global store.
  explicit Preferences(std::string_view name) : name_(name.empty() ? GLOBAL_NAME : name) {}

  /// Reads what the store holds. Kept on purpose: each store's constructor calls its own, as a constructor cannot
  /// reach further down.
  virtual void Load() = 0;

 private:
  std::string name_;
};

}  // namespace pulselane
