#include "framework/services/preferences/KeyValueStorePreferences.h"

#include <algorithm>

#include "base/crypto/Crypto.h"
#include "base/text/Strings.h"
#include "engine/device/KeyValueStore.h"

namespace pulselane {

KeyValueStorePreferences::KeyValueStorePreferences(std::string_view name, std::shared_ptr<ISerializer> serializer,
                                                   std::shared_ptr<IEncryptor> encryptor)
    : SerializedPreferences(name, std::move(serializer), std::move(encryptor)) {
  KeyValueStorePreferences::Load();
}

void KeyValueStorePreferences::Load() { LoadKeys(); }

bool KeyValueStorePreferences::ContainsKey(std::string_view key) const {
  return KeyValueStore::Get().HasKey(EntryKey(key));
}

void KeyValueStorePreferences::Remove(std::string_view key) {
  KeyValueStore::Get().DeleteKey(EntryKey(key));
  if (const auto listed = std::ranges::find(keys_, key); listed != keys_.end()) {
    keys_.erase(listed);
    SaveKeys();
  }
}

void KeyValueStorePreferences::RemoveAll() {
  for (const std::string& key : keys_) KeyValueStore::Get().DeleteKey(EntryKey(key));
  KeyValueStore::Get().DeleteKey(EntryKey(KEYS));
  keys_.clear();
}

void KeyValueStorePreferences::Save() { KeyValueStore::Get().Save(); }

void KeyValueStorePreferences::Delete() {
  RemoveAll();
  Save();
}

template <class Read>
auto KeyValueStorePreferences::Recovering(std::string_view key, const Read& read) const {
  try {
    return read(ReadText(key));
  } catch (const std::exception&) {
    // Kept on purpose: a value damaged on the disk may still be whole in the store's last good copy, where the plain
    // form would pass the failure on and the value be lost at the next write. It is taken only once it is known to
    // convert, so that no damage of the copy's replaces the file's.
    std::optional<decltype(read(std::nullopt))> recovered;
    KeyValueStore::Get().TakeFromCopy(EntryKey(key), [&](std::string_view entry) {
      try {
        recovered.emplace(read(Decrypted(entry)));
        return true;
      } catch (const std::exception&) {
        return false;
      }
    });
    if (!recovered) throw;
    return std::move(*recovered);
  }
}

Any KeyValueStorePreferences::GetObject(std::string_view key, const Type& type, const Any& defaultValue) const {
  return Recovering(key, [&](const std::optional<std::string>& text) { return ObjectOf(text, type, defaultValue); });
}

std::vector<Any> KeyValueStorePreferences::GetArray(std::string_view key, const Type& elementType,
                                                    std::vector<Any> defaultValue) const {
  return Recovering(key,
                    [&](const std::optional<std::string>& text) { return ArrayOf(text, elementType, defaultValue); });
}

std::optional<std::string> KeyValueStorePreferences::ReadText(std::string_view key) const {
  return Decrypted(KeyValueStore::Get().GetString(EntryKey(key)).value_or(""));
}

std::optional<std::string> KeyValueStorePreferences::Decrypted(std::string_view entry) const {
  if (entry.empty()) return std::nullopt;
  if (!Encryptor()) return std::string(entry);
  return std::string(AsText(Encryptor()->Decode(FromBase64(entry))));
}

void KeyValueStorePreferences::WriteText(std::string_view key, std::optional<std::string> text) {
  const std::string plain = std::move(text).value_or("");
  KeyValueStore::Get().SetString(EntryKey(key), Encryptor() ? ToBase64(Encryptor()->Encode(AsBytes(plain))) : plain);
  if (std::ranges::find(keys_, key) != keys_.end()) return;
  keys_.emplace_back(key);
  SaveKeys();
}

std::string KeyValueStorePreferences::EntryKey(std::string_view key) const { return (Name() + '.').append(key); }

void KeyValueStorePreferences::LoadKeys() {
  for (std::string& key : Split(KeyValueStore::Get().GetString(EntryKey(KEYS)).value_or(""), ',', EmptyPieces::Drop)) {
    keys_.push_back(std::move(key));
  }
}

void KeyValueStorePreferences::SaveKeys() {
  if (keys_.empty()) return KeyValueStore::Get().DeleteKey(EntryKey(KEYS));
  std::vector<std::string> listed = keys_;
  std::erase(listed, "");
  KeyValueStore::Get().SetString(EntryKey(KEYS), Join(listed, ","));
}

}  // namespace pulselane
