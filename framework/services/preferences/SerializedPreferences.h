#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/services/preferences/Encryptor.h"
#include "framework/services/preferences/Preferences.h"
#include "framework/services/preferences/Serializer.h"

namespace pulselane {

/// A store that keeps each value as a serializer's text. Derived classes say where the texts live.
///
/// Kept on purpose: both stores convert their values in the same way, so they share it through this base, and
/// `ReadText` and `WriteText` are where they differ.
class SerializedPreferences : public Preferences {
 public:
  using Preferences::GetArray;
  using Preferences::GetObject;
  using Preferences::SetArray;
  using Preferences::SetObject;

  Any GetObject(std::string_view key, const Type& type, const Any& defaultValue = {}) const override;
  void SetObject(std::string_view key, const Any& value) override;
  std::vector<Any> GetArray(std::string_view key, const Type& elementType,
                            std::vector<Any> defaultValue = {}) const override;
  void SetArray(std::string_view key, const std::vector<Any>& values) override;

 protected:
  /// Without an encryptor the store is kept in the clear.
  SerializedPreferences(std::string_view name, std::shared_ptr<ISerializer> serializer,
                        std::shared_ptr<IEncryptor> encryptor);

  const ISerializer& Serializer() const { return *serializer_; }
  const IEncryptor* Encryptor() const { return encryptor_.get(); }

  /// None when the entry is missing or empty.
  virtual std::optional<std::string> ReadText(std::string_view key) const = 0;
  /// None stands for a null value or an empty array.
  virtual void WriteText(std::string_view key, std::optional<std::string> text) = 0;

  /// What `GetObject` and `GetArray` make of a text that `ReadText` gave.
  Any ObjectOf(const std::optional<std::string>& text, const Type& type, const Any& defaultValue) const;
  std::vector<Any> ArrayOf(const std::optional<std::string>& text, const Type& elementType,
                           std::vector<Any> defaultValue) const;

 private:
  std::shared_ptr<ISerializer> serializer_;
  std::shared_ptr<IEncryptor> encryptor_;
};

/// A factory whose stores all share one serializer and one encryptor; the default ones unless others are given.
class AbstractFactory : public IFactory {
 public:
  explicit AbstractFactory(std::shared_ptr<ISerializer> serializer = nullptr,
                           std::shared_ptr<IEncryptor> encryptor = nullptr);

  const std::shared_ptr<ISerializer>& Serializer() const { return serializer_; }
  const std::shared_ptr<IEncryptor>& Encryptor() const { return encryptor_; }

 protected:
  std::shared_ptr<ISerializer> serializer_;
  std::shared_ptr<IEncryptor> encryptor_;
};

/// The factory of one class of store.
template <class Store>
class PreferencesFactory : public AbstractFactory {
 public:
  using AbstractFactory::AbstractFactory;

  std::shared_ptr<Preferences> Create(std::string_view name) override {
    return std::make_shared<Store>(name, serializer_, encryptor_);
  }
};

}  // namespace pulselane
