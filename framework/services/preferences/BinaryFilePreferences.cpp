#include "framework/services/preferences/BinaryFilePreferences.h"

#include <utility>

#include <fmt/format.h>

#include "base/Error.h"
#include "base/files/Files.h"
#include "engine/host/Application.h"
#include "framework/services/log/Log.h"

namespace pulselane {
namespace {

constexpr std::uint8_t kMoreFollows = 0x80;

/// Takes the file's values off the front of its bytes. Throws `FormatError` rather than read past the end.
class Reader {
 public:
  explicit Reader(ByteSpan bytes) : rest_(bytes) {}

  std::int32_t ReadCount() {
    std::uint32_t count = 0;
    for (int shift = 0; shift < 32; shift += 8) count |= std::uint32_t{Take(1)[0]} << shift;
    // Read as a signed count, this would be below zero: such a file is damaged, not empty.
    if (count > INT32_MAX) throw FormatError("The count of entries is negative.");
    return static_cast<std::int32_t>(count);
  }

  std::string ReadString() {
    std::uint64_t length = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      const std::uint8_t byte = Take(1)[0];
      length |= static_cast<std::uint64_t>(byte % kMoreFollows) << shift;
      if (byte < kMoreFollows) return std::string(AsText(Take(length)));
    }
    throw FormatError("A length runs on for more than five bytes.");
  }

 private:
  ByteSpan Take(std::uint64_t count) {
    if (count > rest_.size()) throw FormatError("The file ends before the entries that it announces.");
    return std::exchange(rest_, rest_.subspan(count)).first(count);
  }

  ByteSpan rest_;
};

void WriteCount(Bytes& bytes, std::size_t count) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(count >> shift));
}

void WriteString(Bytes& bytes, std::string_view text) {
  std::size_t length = text.size();
  for (; length >= kMoreFollows; length >>= 7) bytes.push_back(static_cast<std::uint8_t>(length | kMoreFollows));
  bytes.push_back(static_cast<std::uint8_t>(length));
  bytes.insert(bytes.end(), text.begin(), text.end());
}

}  // namespace

BinaryFilePreferences::BinaryFilePreferences(std::string_view name, std::shared_ptr<ISerializer> serializer,
                                             std::shared_ptr<IEncryptor> encryptor)
    : SerializedPreferences(name, std::move(serializer), std::move(encryptor)), root_(Application::Get().DataFolder()) {
  GetDirectory();  // refuses a name that leads out of the data folder
  BinaryFilePreferences::Load();
}

std::string BinaryFilePreferences::GetDirectory() const { return PathInside(root_, Name()).string() + "/"; }

std::string BinaryFilePreferences::GetFullFileName() const { return GetDirectory() + "prefs.dat"; }

bool BinaryFilePreferences::ContainsKey(std::string_view key) const { return entries_.contains(key); }

void BinaryFilePreferences::Remove(std::string_view key) { entries_.erase(key); }

void BinaryFilePreferences::RemoveAll() { entries_.clear(); }

void BinaryFilePreferences::Save() {
  const std::filesystem::path file = GetFullFileName();
  if (fileIsDamaged_ && std::filesystem::exists(file)) SetFileAside(file);
  fileIsDamaged_ = false;
  if (entries_.empty()) return Delete();

  Bytes bytes;
  WriteCount(bytes, entries_.size());
  for (const auto& [key, text] : entries_) {
    WriteString(bytes, key);
    WriteString(bytes, text);
  }
  ReplaceFile(file, Encryptor() ? Encryptor()->Encode(bytes) : bytes);
}

void BinaryFilePreferences::Delete() {
  const std::filesystem::path file = GetFullFileName();
  entries_.clear();
  std::error_code error;
  std::filesystem::remove(file, error);
  if (error) throw IoError(fmt::format("Could not delete \"{}\": {}", file.string(), error.message()));
}

std::optional<std::string> BinaryFilePreferences::ReadText(std::string_view key) const {
  const auto found = entries_.find(key);
  return found == entries_.end() || found->second.empty() ? std::nullopt : std::optional(found->second);
}

void BinaryFilePreferences::WriteText(std::string_view key, std::optional<std::string> text) {
  if (!text) return Remove(key);
  entries_.insert_or_assign(std::string(key), std::move(*text));
}

void BinaryFilePreferences::Load() {
  try {
    Bytes bytes = ReadFileBytes(GetFullFileName());
    if (bytes.empty()) return;
    if (Encryptor()) bytes = Encryptor()->Decode(bytes);
    entries_.clear();

    Reader reader(bytes);
    for (std::int32_t left = reader.ReadCount(); left > 0; --left) {
      std::string key = reader.ReadString();
      entries_.insert_or_assign(std::move(key), reader.ReadString());
    }
  } catch (const FileNotFoundError&) {
    // Nothing has been saved yet.
  } catch (const std::exception& error) {
    fileIsDamaged_ = true;
    Log::Warning(fmt::format("Load failed >> {}", ErrorText(error)));
  }
}

}  // namespace pulselane
