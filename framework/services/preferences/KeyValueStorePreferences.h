#pragma once

#include <string>
#include <vector>

#include "framework/services/preferences/SerializedPreferences.h"

namespace pulselane {

/// Keeps each value as the entry "<store name>.<key>" of the engine's `KeyValueStore`, encrypted and in Base64. That
/// store saves itself, so `Save` is needed only to wait for the disk.
class KeyValueStorePreferences : public SerializedPreferences {
 public:
  /// The key whose entry lists all the others, in the clear and joined by commas.
  static constexpr std::string_view KEYS = "_KEYS_";

  KeyValueStorePreferences(std::string_view name, std::shared_ptr<ISerializer> serializer,
                           std::shared_ptr<IEncryptor> encryptor);

  using SerializedPreferences::GetArray;
  using SerializedPreferences::GetObject;

  /// A value that does not decode, or does not convert to the type asked for, is taken from the engine store's last
  /// good copy when that holds it whole.
  Any GetObject(std::string_view key, const Type& type, const Any& defaultValue = {}) const override;
  std::vector<Any> GetArray(std::string_view key, const Type& elementType,
                            std::vector<Any> defaultValue = {}) const override;
  bool ContainsKey(std::string_view key) const override;
  void Remove(std::string_view key) override;
  void RemoveAll() override;
  void Save() override;
  void Delete() override;

 protected:
  /// The same as `LoadKeys`.
  void Load() override;
  std::optional<std::string> ReadText(std::string_view key) const override;
  void WriteText(std::string_view key, std::optional<std::string> text) override;
  /// Appends the keys that the key list names.
  virtual void LoadKeys();
  /// Writes the key list, or deletes it when there are no keys.
  virtual void SaveKeys();
  /// The keys written through this store, in the order of their first write.
  std::vector<std::string>& Keys() { return keys_; }

 private:
  std::string EntryKey(std::string_view key) const;
  /// The plain text of an entry of the engine store; none for an empty one.
  std::optional<std::string> Decrypted(std::string_view entry) const;
  /// `read` of the stored value; when that fails, `read` of the copy's value, which then replaces the damaged one.
  template <class Read>
  auto Recovering(std::string_view key, const Read& read) const;

  std::vector<std::string> keys_;
};

/// The default factory of `Preferences`.
using KeyValueStorePreferencesFactory = PreferencesFactory<KeyValueStorePreferences>;

}  // namespace pulselane
