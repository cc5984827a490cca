#pragma once

#include <filesystem>
#include <string>

#include "base/collections/OrderedMap.h"
#include "framework/services/preferences/SerializedPreferences.h"

namespace pulselane {

/// Keeps its values in memory, and on `Save` in the file "<store name>/prefs.dat" of the data folder.
///
/// The file, encrypted as a whole, is a 32-bit little-endian count followed by that many keys and values. Each is its
/// length, seven bits to a byte from the lowest with the high bit set on all but the last, and then its UTF-8 bytes.
class BinaryFilePreferences : public SerializedPreferences {
 public:
  /// Kept on purpose: throws `ArgumentError` for a name that would lead out of the data folder (an absolute one, or
  /// one with ".."). A file that cannot be read in full is logged; the entries before the damage are kept, and the next
  /// `Save` sets the file aside instead of replacing it, so that what the damage hides is not lost for good.
  BinaryFilePreferences(std::string_view name, std::shared_ptr<ISerializer> serializer,
                        std::shared_ptr<IEncryptor> encryptor);

  bool ContainsKey(std::string_view key) const override;
  void Remove(std::string_view key) override;
  void RemoveAll() override;
  void Save() override;
  void Delete() override;

 protected:
  /// Reads the file, if there is one. A damaged file is logged, and what was read before the damage is kept.
  void Load() override;
  std::optional<std::string> ReadText(std::string_view key) const override;
  void WriteText(std::string_view key, std::optional<std::string> text) override;
  /// The store's folder in the data folder, ending in "/".
  virtual std::string GetDirectory() const;
  virtual std::string GetFullFileName() const;
  /// The data folder, as it was when the store was made.
  const std::filesystem::path& Root() const { return root_; }
  /// The serialized text of each key.
  OrderedMap<std::string, std::string>& Dict() { return entries_; }

 private:
  std::filesystem::path root_;
  OrderedMap<std::string, std::string> entries_;
  bool fileIsDamaged_ = false;
};

/// Given to `Preferences::SetFactory`, puts each new store into a file of its own.
using BinaryFilePreferencesFactory = PreferencesFactory<BinaryFilePreferences>;

}  // namespace pulselane
