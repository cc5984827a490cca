#include "base/bundles/ZipArchive.h"

#include <fmt/format.h>
#include <zip.h>

#include "base/Error.h"
#include "base/files/Files.h"

namespace pulselane {
namespace {

using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;

/// Borrows the bytes.
Source SourceOf(std::string_view bytes) {
  return {zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr), &zip_source_free};
}

/// The archive shares the source.
zip_t* Open(const Source& source, int flags) {
  zip_t* archive = zip_open_from_source(source.get(), flags, nullptr);
  if (!archive) throw FormatError("It is not a zip archive.");
  zip_source_keep(source.get());
  return archive;
}

bool AddFile(zip_t* archive, const std::string& name, const std::string& content) {
  const Source source = SourceOf(content);
  const zip_int64_t index = zip_file_add(archive, name.c_str(), source.get(), ZIP_FL_ENC_UTF_8);
  if (index < 0) return false;
  zip_source_keep(source.get());
  // The format keeps local time, so a fixed date has to be given in local time too.
  std::tm fixedDate{.tm_mday = 1, .tm_year = 100, .tm_isdst = -1};
  return zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), std::mktime(&fixedDate), 0) == 0;
}

std::string ContentOf(const Source& source) {
  zip_stat_t status;
  if (zip_source_stat(source.get(), &status) == 0 && zip_source_open(source.get()) == 0) {
    std::string bytes(status.size, '\0');
    const zip_int64_t count = zip_source_read(source.get(), bytes.data(), bytes.size());
    zip_source_close(source.get());
    if (count == std::ssize(bytes)) return bytes;
  }
  throw IoError("The zip archive cannot be read back.");
}

}  // namespace

ZipArchive::ZipArchive(std::string bytes) : bytes_(std::move(bytes)), archive_(Open(SourceOf(bytes_), ZIP_RDONLY)) {}

ZipArchive::~ZipArchive() { zip_discard(archive_); }

std::string ZipArchive::Pack(const std::map<std::string, std::string>& files) {
  const Source buffer = SourceOf({});
  zip_t* archive = Open(buffer, ZIP_TRUNCATE);
  bool packed = true;
  for (const auto& [name, content] : files) packed = packed && AddFile(archive, name, content);
  if (!packed || zip_close(archive) != 0) {
    const std::string reason = zip_strerror(archive);
    zip_discard(archive);
    throw IoError(fmt::format("The zip archive cannot be written: {}", reason));
  }
  return ContentOf(buffer);
}

std::string ZipArchive::Read(const std::string& name) const {
  const std::scoped_lock lock(mutex_);
  zip_stat_t status;
  if (zip_stat(archive_, name.c_str(), 0, &status) == 0 && status.size <= kMaxReadSize) {
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(archive_, name.c_str(), 0), &zip_fclose);
    std::string content(status.size, '\0');
    // The checksum is compared only by the read that finds the end.
    char beyond = 0;
    if (file && zip_fread(file.get(), content.data(), content.size()) == std::ssize(content) &&
        zip_fread(file.get(), &beyond, 1) == 0) {
      return content;
    }
  }
  throw FormatError(fmt::format("{} is missing, damaged or too large.", name));
}

}  // namespace pulselane
