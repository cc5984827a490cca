#pragma once

#include <atomic>
#include <filesystem>
#include <optional>

#include "base/files/Files.h"
#include "engine/net/DownloadHandler.h"

namespace pulselane {

/// Streams a body into a temporary file beside the target, and moves it onto the target once it is whole. Otherwise the
/// target stays as it was and the temporary file goes.
///
/// Kept on purpose: the temporary file is the target's name plus ".tmp", or a numbered name such as "song.1.tmp" while
/// another download of the same target writes that one, and it is removed when the download fails, is aborted or the
/// program quits. The engine measures the progress itself, holds no body for a handler and never hands over an empty
/// chunk, so this handler answers none of those.
class DownloadFileHandler final : public DownloadHandler {
 public:
  /// Creates the folder and the temporary file, or throws `IoError`.
  explicit DownloadFileHandler(const std::filesystem::path& target) : file_(target) {}

  /// Whether the body stands at the target.
  bool WriteFinish() const { return writeFinish_; }

  void ReceiveData(std::string_view chunk) override { file_->Write(chunk); }
  void DiscardContent() noexcept override { file_.reset(); }
  void CompleteContent(const std::string&) override {
    file_->Commit();
    file_.reset();
    writeFinish_ = true;
  }

 private:
  std::optional<FileReplacement> file_;
  std::atomic<bool> writeFinish_ = false;
};

}  // namespace pulselane
