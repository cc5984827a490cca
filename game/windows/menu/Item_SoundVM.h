#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/async/Task.h"
#include "framework/Runtime/UI/Wrap/WrapperInterfaces.h"
#include "framework/Runtime/UI/observables/ObservableProperty.h"
#include "framework/Runtime/UI/views/ViewModel.h"
#include "game/data/songs/SongManager.h"

namespace pulselane {

/// One song as a card offers it: to be previewed, collected, downloaded and started. Kept on purpose: it tells the
/// menu's list through `IBindShown` whether the current tab lists it, so that a song no tab shows needs no card yet.
class Item_SoundVM : public ViewModel, public IBindShown {
 public:
  using DownloadResult = std::shared_ptr<IProgressResult<float>>;
  /// Gets the song's download, which is already done for a song on the device.
  using StartCallback = std::function<void(DownloadResult)>;
  using PlayCallback = std::function<void(const std::string& clipPath)>;

  /// Without `onPlay` the card offers no preview. Kept on purpose: throws `KeyNotFoundError` for a song that the
  /// catalogue lacks, as the card would show nothing and its start would fail.
  Item_SoundVM(int songId, StartCallback onStartClick, PlayCallback onPlay = {}, std::function<void()> onPause = {});

  /// Takes the song's present record, and has its cover loaded again.
  void RefreshData(int songId);
  void RefreshDownloadState();

  void OnStartClick();
  DownloadResult Download();

  /// Downloads the song if need be, and then previews it. Kept on purpose: not if any card has been played or started
  /// since.
  Task<> OnPlayClick();
  void OnPauseClick() { PauseSong(); }
  void PlaySong();
  void PauseSong();

  /// Kept on purpose: the card and the collected tab read it.
  bool IsCollected() const;
  void CollectSong(bool collect);
  void SetActive(bool active) { Active.SetValue(active); }

  bool IsShown() const override { return Active.Value(); }
  Subscription OnShownChange(std::function<void()> listener) override;

  int SongId = 0;
  /// Whether the card offers a preview.
  bool CanPlaySong = false;
  std::shared_ptr<const pulselane::SongData> SongData;
  std::string SoundName;
  std::string AuthorName;

  ObservableProperty<pulselane::DownloadState> DownloadState;
  /// Of the latest download, from 0 to 1.
  ObservableProperty<float> DownloadProgress;
  ObservableProperty<std::string> IconPath;
  /// Whether the current tab lists the song.
  ObservableProperty<bool> Active{true};
  ObservableProperty<bool> IsPlayingSong;

 private:
  StartCallback onStartClick_;
  PlayCallback onPlay_;
  std::function<void()> onPause_;
};

}  // namespace pulselane
