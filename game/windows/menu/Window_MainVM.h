#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "framework/Runtime/UI/observables/ObservableList.h"
#include "game/windows/menu/Item_SoundVM.h"
#include "game/windows/menu/SongPreview.h"

namespace pulselane {

/// The tabs of the song list.
enum class SoundType { AllMusic, HotMusic, CollectMusic };

/// The main menu's songs: lists and filters them, previews them one after another, and starts the chosen one.
class Window_MainVM : public ViewModel {
 public:
  /// A model that lists the catalogue, follows its changes and has begun to preview. Kept on purpose: made here rather
  /// than by a constructor, as its start keeps a weak reference to it, which an object under construction cannot give.
  static std::shared_ptr<Window_MainVM> Create();

  /// Shows the songs of a tab, as they are now: collecting a song does not filter again.
  void RefreshSound(SoundType type);

  /// The preview player, which the song-delay window keeps silent while it is open. Kept on purpose: a `SongPreview`,
  /// which makes the audio player follow the latest wish once nothing stands in the way.
  const std::shared_ptr<SongPreview>& AudioPlayer() const { return preview_; }

  void OnViewDestroy() override;

  ObservableList<std::shared_ptr<Item_SoundVM>> SoundVms;

 private:
  /// A callback that does nothing once the menu has closed: a download or a load may end after that.
  template <class R, class... Args>
  std::function<void(Args...)> WhileOpen(R (Window_MainVM::*method)(Args...)) {
    return [model = WeakFrom(this), method](Args... args) {
      if (const auto self = model.lock(); self && !self->closed_) (*self.*method)(args...);
    };
  }

  void Init();
  void RefreshSoundList();
  void RefreshItemSound(int songId);

  Task<> OnItemClickStart(int songId, Item_SoundVM::DownloadResult download);

  void PlaySong(const std::string& clipPath);
  void RandomPlaySong();
  void PauseAllSongs();
  void OnPreviewFailed();
  void OnPause(bool paused);

  std::unordered_map<int, std::shared_ptr<Item_SoundVM>> songId2Vm_;
  std::shared_ptr<SongPreview> preview_;
  Subscription songChanged_;
  Subscription applicationPaused_;
  bool inBackground_ = false;
  bool starting_ = false;
  bool closed_ = false;
};

}  // namespace pulselane
