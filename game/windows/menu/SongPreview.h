#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/async/Task.h"
#include "base/object/Object.h"

namespace pulselane {

class AudioPlayer;

/// The music of the menu. It keeps what the player asked for apart from what keeps it silent for a while (a load, the
/// calibration window, the background), so that these may come and go in any order. Make it with `make_shared`.
class SongPreview : public Object {
 public:
  /// `onFinish` runs when a clip has played to its end, and `onFailure` when the clip asked for cannot be loaded.
  SongPreview(std::function<void()> onFinish, std::function<void()> onFailure);
  ~SongPreview() override;

  /// Continues the clip where it was paused. Any other clip, and one that has ended, plays from its start.
  void Play(const std::string& clipPath);
  void Pause();

  /// Keeps the preview silent until each `Suspend` has had its `Unsuspend`.
  void Suspend();
  void Unsuspend();

  /// Silence for good.
  void Release();

 private:
  enum class Clip { None, Loading, Ready, Started };

  Task<> Load(std::string clipPath);
  void UpdatePlayer();

  std::shared_ptr<AudioPlayer> player_;
  std::function<void()> onFailure_;
  Clip clip_ = Clip::None;
  int latestLoad_ = 0;
  int suspensions_ = 0;
  bool wanted_ = false;
};

}  // namespace pulselane
