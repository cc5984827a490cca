/*
 * Starts runs for the screens and covers the wait with an overlay that stays until both the
 * download and the build are over.
 */
#include "game/windows/RunStart.h"

#include "framework/Runtime/UI/views/UIManager.h"
#include "framework/asynchronous/Await.h"
#include "game/data/services/AnalyzeMgr.h"
#include "game/data/songs/SongData.h"
#include "game/startup/Domains.h"
#include "game/startup/RunDomains.h"
#include "game/windows/Window_Await.h"

namespace pulselane {

void StartRun(int songId, const std::string& position, const std::string& sceneId) {
  // A run in place is left before the events are sent, and the new one is entered after them.
  if (IsCurrentDomain(DomainEnum::Game) || IsCurrentDomain(DomainEnum::Sensitivity)) {
    DomainManager::Ins().BeginNavTo(DomainEnum::Empty);
  }
  AnalyzeMgr::LogEvent("gt_btn_play", {{"position", position}});
  AnalyzeMgr::LogEvent("show_Ingame", {{"song_id", SongData::AnalyticsIdOf(songId)}, {"scene_id", sceneId}});
  GameDomain::Play(songId);
}

Task<bool> CoverRunStart(int songId, std::shared_ptr<IProgressResult<float>> download) {
  // Shared on the heap, because the overlay's model goes on polling `canHide` after this coroutine
  // has returned.
  const auto downloading = std::make_shared<bool>(true);
  // The model first asks a frame after it is made. Without a download the flag is cleared by then,
  // so only a run started in the same frame holds the overlay.
  const std::function<bool()> canHide = [downloading] { return !*downloading && !GameDomain::IsBuilding(); };
  UIManager::Ins().OpenAsync<Window_Await>(std::make_shared<Window_AwaitVM>(canHide, songId, ""));

  if (download && !download->IsDone()) {
    const WaitWhile running = download->WaitForDone();
    co_await running;
  }
  *downloading = false;
  // No download counts as arrived; one that ended with an exception gives false.
  co_return !download || !download->Exception();
}

}  // namespace pulselane
