#include "game/windows/menu/Item_Sound.h"

#include "base/files/Files.h"
#include "engine/host/Application.h"
#include "engine/net/WebRequest.h"
#include "engine/render/pictures/Texture.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Label.h"
#include "engine/ui/graphics/RawImage.h"
#include "framework/Runtime/UI/widgets/CustomButton.h"
#include "framework/asynchronous/Await.h"
#include "game/data/UserManager.h"

namespace pulselane {
namespace {

void SetActive(const Handle<Component>& part, bool active) { part->GetSceneObject()->SetActive(active); }

}  // namespace

void Item_Sound::Describe(TypeBuilder<Item_Sound>& type) {
  type.Base<View>()
      .Attribute(UIAttribute("Item_Sound"))
      .Field("Singer", &Item_Sound::Singer, TransformPath("MusicInfo/Singer"))
      .Field("MusicName", &Item_Sound::MusicName, TransformPath("MusicInfo/MusicName"))
      .Field("Star1", &Item_Sound::Star1, TransformPath("MusicInfo/HeadIcon/StarBg/Star1"))
      .Field("Star2", &Item_Sound::Star2, TransformPath("MusicInfo/HeadIcon/StarBg/Star2"))
      .Field("Star3", &Item_Sound::Star3, TransformPath("MusicInfo/HeadIcon/StarBg/Star3"))
      .Field("PauseBtn", &Item_Sound::PauseBtn, TransformPath("MusicInfo/HeadIcon/PauseBtn"))
      .Field("PlayBtn", &Item_Sound::PlayBtn, TransformPath("MusicInfo/HeadIcon/PlayBtn"))
      .Field("DownloadProgress", &Item_Sound::DownloadProgress, TransformPath("MusicInfo/HeadIcon/DownloadProgress"))
      .Field("HeadIcon", &Item_Sound::HeadIcon, TransformPath("MusicInfo/HeadIcon"))
      .Field("CollectToggle", &Item_Sound::CollectToggle, TransformPath("MusicInfo/CollectToggle"))
      .Field("easy", &Item_Sound::easy, TransformPath("MusicInfo/easy"))
      .Field("hard", &Item_Sound::hard, TransformPath("MusicInfo/hard"))
      .Field("extreme", &Item_Sound::extreme, TransformPath("MusicInfo/extreme"))
      .Field("HotMusic", &Item_Sound::HotMusic, TransformPath("HotMusic"))
      .Field("NewMusic", &Item_Sound::NewMusic, TransformPath("NewMusic"))
      .Field("StartBtn", &Item_Sound::StartBtn, TransformPath("StartBtn"));
}

void Item_Sound::Start() { placeholder_ = HeadIcon->GetTexture(); }

void Item_Sound::OnVmChange() {
  auto& vm = Vm<Item_SoundVM>();
  MusicName->SetText(vm.SoundName);
  Singer->SetText(vm.AuthorName);
  // Kept on purpose: a card without a preview keeps both buttons hidden, also when its start reports it as not playing.
  Binding.BindData(vm.IsPlayingSong, [this, canPlay = vm.CanPlaySong](bool playing) {
    SetActive(PauseBtn, canPlay && playing);
    SetActive(PlayBtn, canPlay && !playing);
  });
  // Kept on purpose: every run fetches the song that it will suggest next, so there may be a download to follow
  // already: the card shows its progress, where it would otherwise stand as not downloaded until the download ends.
  if (vm.DownloadState.Value() == DownloadState::Downloading) vm.Download();
  Binding.BindData(vm.DownloadState, [this](DownloadState state) { ShowDownloadState(state); });
  Binding.BindCommand(StartBtn, [&vm] { vm.OnStartClick(); });
  // Kept on purpose: set either way, as a card that is given another song must not keep the last one's mark.
  CollectToggle->SetIsOn(vm.IsCollected());
  Binding.BindCommand(CollectToggle, [&vm](bool collect) { vm.CollectSong(collect); });
  Binding.BindData(vm.Active, [this](bool active) { Go()->SetActive(active); });
  Binding.BindData(vm.IconPath, [this](const std::string& path) {
    if (wasNearScreen_) LoadIcon(path);
  });
  if (vm.CanPlaySong) {
    Binding.BindCommand(PauseBtn, [&vm] { vm.OnPauseClick(); });
    Binding.BindCommand(PlayBtn, [&vm] { vm.OnPlayClick(); });
  } else {
    SetActive(PauseBtn, false);
    SetActive(PlayBtn, false);
  }
  Binding.BindData(vm.DownloadProgress, [this](float progress) { DownloadProgress->SetFillAmount(1 - progress); });
}

void Item_Sound::ShowDownloadState(DownloadState state) {
  SetActive(StartBtn, true);
  SetActive(CollectToggle, true);
  SetActive(DownloadProgress, state != DownloadState::Downloaded);
}

void Item_Sound::OnShow() {
  const SongData& song = *Vm<Item_SoundVM>().SongData;
  SetActive(easy, song.Difficulty == SoundDifficulty::Easy);
  SetActive(hard, song.Difficulty == SoundDifficulty::Hard);
  SetActive(extreme, song.Difficulty == SoundDifficulty::Extreme);
  SetActive(HotMusic, song.Property == SoundProperty::Hot);
  SetActive(NewMusic, song.Property == SoundProperty::New);
  ShowDownloadState(Vm<Item_SoundVM>().DownloadState.Value());

  const int stars = UserManager::Ins()->StarDic[song.ID];
  SetActive(Star1, stars > 0);
  SetActive(Star2, stars > 1);
  SetActive(Star3, stars > 2);
}

// Kept on purpose: a card loads its cover as it comes within half a screen of being seen, and gives it up as it leaves,
// so that a long list holds no more pictures than a short one.
void Item_Sound::Update() {
  if (!GetViewModel() || !Go()->ActiveInHierarchy() || IsNearScreen() == wasNearScreen_) return;
  wasNearScreen_ = !wasNearScreen_;
  if (wasNearScreen_) {
    LoadIcon(Vm<Item_SoundVM>().IconPath);
  } else {
    ++latestIconLoad_;
    HeadIcon->SetTexture(placeholder_);
  }
}

bool Item_Sound::IsNearScreen() const {
  // Half a screen to each side, so that a cover is there before its card scrolls in.
  const float height = Application::Get().ScreenSize().y;
  return std::abs(Go()->GetTransform()->Position().y - height / 2) < height;
}

Task<> Item_Sound::LoadIcon(std::string path) {
  const auto song = Vm<Item_SoundVM>().SongData;
  // Kept on purpose: a cover not yet on the device is not asked for, and only the latest load sets its picture.
  if (path.empty() || !FileExists(song->CoverLocalPath())) co_return;
  const int load = ++latestIconLoad_;
  const auto request = WebRequest::Get<Texture>(path);
  co_await request;
  // Kept on purpose: a cover that cannot be read is set aside, so that the next start downloads it again rather than
  // fail on it for good.
  if (request->Failed()) {
    SongManager::DiscardDamagedFile(song->CoverLocalPath(), song->Cover);
  } else if (HeadIcon && load == latestIconLoad_) {
    HeadIcon->SetTexture(request->GetAsset<Texture>());
  }
}

}  // namespace pulselane
