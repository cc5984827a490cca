/*
 * Drives one run at a time for the tests: it writes the chart and a silent song to files, builds a
 * GameCtrl in a fresh GameContext, and then steps frames and feeds the pointer. Build and Start
 * both go through BeginBuild, which first leaves the present run, so tests can start run after
 * run. Changes to `song_`, the profile or the resources must come before the build that is to use
 * them.
 */
#include "tests/game/play/RunTest.h"

#include <fmt/format.h>

#include "base/files/Files.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "game/GameModule.h"
#include "game/data/UserManager.h"
#include "game/data/tables/Tables.h"
#include "game/play/lanes/TrackContent.h"
#include "game/play/notes/NoteViews.h"
#include "tests/support/Sounds.h"

namespace pulselane {
namespace {

// Each table is loaded from the text resource that bears its type's name.
template <class... Table>
void LoadShippedTables() {
  (Table::Load(Resources::Load<TextAsset>(TypeOf<Table>().Name())->Text()), ...);
}

}  // namespace

// The expected times and distances in the tests follow from these values, so changing one shifts
// them.
RunTest::RunTest() : app_({.Modules = {GameModule()}}) {
  OtherConfig::Load(
      R"({"a": {"ID": 1, "Value": "1000"}, "b": {"ID": 2, "Value": "10"}, "c": {"ID": 8, "Value": "100"}})");
  LoadShippedTables<NoteData, PlayerData, SceneData, TrackData>();
  UserManager::Ins()->SongAdjustTime.SetValue(0);
  UserManager::Ins()->PlayerMoveSensitivity.SetValue(10);
}

// Returns while loads may still be under way, so a caller can act in the middle of a build. The
// length of the silence sets the length of the song.
Task<> RunTest::BeginBuild(std::string_view chart) {
  Leave();
  SongData::Replace({song_});
  ReplaceFile(song_.MapLocalPath(), chart);
  ReplaceFile(song_.SongLocalPath(), WavFile({8000, 1, std::vector<std::int16_t>(8000 * songSeconds_)}));

  const auto context = std::make_shared<GameContext>();
  Context::AddContext(context);
  run_ = std::make_shared<GameCtrl>();
  context->Set(run_);
  return run_->Play({song_.ID, UserManager::Ins()->SceneId, UserManager::Ins()->PlayerId});
}

void RunTest::Build(std::string_view chart) {
  const Task<> build = BeginBuild(chart);
  AwaitIdle();
  // Rethrows a failed build only now that the loads are over. `run_` stays set, so the test can
  // still inspect and leave the failed run.
  build.Result();
}

void RunTest::Start(std::string_view chart) {
  Build(chart);
  SetPointer(pointer_, true);
  Step();
  run_->RunGame();
}

// Does nothing without a run, so it can be called twice.
void RunTest::Leave() {
  if (!run_) return;
  std::exchange(run_, nullptr)->Dispose();
  Context::RemoveContext<GameContext>();
  AwaitIdle();
}

void RunTest::PlayTo(float time) {
  // Stops when the last step did not move the clock, as in a pause. The first `before` matches no
  // real time, so at least one step is tried.
  for (float before = -1e9f; Now() < time && std::exchange(before, Now()) != Now();) Step();
}

void RunTest::AwaitIdle() {
  int quietFrames = 0;
  // Four quiet frames in a row are needed, so a short gap between two loads is not taken for the
  // end.
  const auto isIdle = [&] { return (quietFrames = app_->IsBusy() ? 0 : quietFrames + 1) > 3; };
  if (!app_.StepUntil(isIdle, 120)) throw TimeoutError("The loads did not end.");
}

void RunTest::SetPointer(Vector2 position, bool down) { Input::Get().FeedPointer(pointer_ = position, down); }

// The drag is relative: a lane 2 units to the right moves the pointer 200 pixels right. Step
// between two calls, or the same offset is added twice.
void RunTest::MoveTo(int lane) {
  SetPointer(pointer_ + (Vector2(run_->Lanes()->FindTrack(lane)->Transform()->Position()) - Position()) * 100.f, true);
}

std::vector<Handle<BaseNoteView>> RunTest::NoteViews(bool includeHidden) const {
  std::vector<Handle<BaseNoteView>> views;
  for (const auto& note : run_->Lanes().As<TrackContent>()->Notes()) {
    const auto view = note.As<BaseNoteView>();
    if (includeHidden || view->GetSceneObject()->ActiveSelf()) views.push_back(view);
  }
  if (!includeHidden) return views;
  // A view that was freed once stays under the pool, in use or not.
  for (const auto& view : Scene::Get().Find("NotePool")->GetComponentsInChildren<BaseNoteView>(true)) {
    if (std::ranges::find(views, view) == views.end()) views.push_back(view);
  }
  return views;
}

// `members` is the inside of a JSON object, without its braces.
void RunTest::UseCharacter(std::string_view members) {
  app_.WriteResource(PlayerData::Require(UserManager::Ins()->PlayerId).Path + ".json",
                     fmt::format(R"({{"components": {{"NormalPlayerView": {{{}}}, "Animator": {{"States": [
                       {{"Name": "attack"}}]}}}}}})",
                                 members));
}

}  // namespace pulselane
