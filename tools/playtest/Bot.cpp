/*
 * Keeps the character on the lane of the next note by working out, before each frame, how far the
 * held pointer has to move. Steer asks NextNote for the target and DragTo for the distance, and
 * the driver feeds the result to the game on its next step. The position in the chart only moves
 * forward, so a Bot serves the one run that was current when it was made.
 */
#include "tools/playtest/Bot.h"

#include <limits>

#include "base/reflection/TypeBuilder.h"
#include "engine/input/Input.h"
#include "game/data/UserManager.h"
#include "game/data/tables/Tables.h"
#include "game/play/chart/TrackModel.h"
#include "game/play/lanes/ITrackContent.h"
#include "game/play/player/NormalPlayerView.h"
#include "game/play/player/PlayerModel.h"
#include "game/play/run/GameCtrl.h"

namespace pulselane {

Bot::Bot(Driver& driver)
    : driver_(driver),
      run_(RunHandle::Current()),
      timeline_(GameContext::Require()->Get<TrackModel>()),
      earlyWindow_(OtherConfig::Float(OtherConfig::kEarlyWindow)) {
  if (!timeline_) throw InvalidOperationError("The run has not been built.");
}

void Bot::Steer() {
  const Pointer& pointer = Input::Get().PrimaryPointer();
  // A drag needs a press to start from, so the first frame only puts the pointer down at the
  // screen's centre.
  if (!pointer.Held) return driver_.SetPointer(Application::Get().ScreenSize() / 2.f, true);
  const SoundNoteConfig* note = NextNote();
  driver_.SetPointer(pointer.Position + (note ? DragTo(note->TrackId) : Vector2()), true);
}

void Bot::Play(int frames, double frameMs) {
  for (int frame = 0; frame < frames && IsPlaying(); ++frame) {
    Steer();
    driver_.Step(1, frameMs);
  }
}

bool Bot::PlayToEnd(double frameMs) {
  Play(std::numeric_limits<int>::max(), frameMs);
  driver_.SetPointer(Input::Get().PrimaryPointer().Position, false);
  return run_ && run_->HasEnded();
}

bool Bot::IsPlaying() const {
  if (!run_ || run_->IsDisposed() || driver_.HasQuit()) return false;
  const GameState state = run_->GameState.Value();
  return state == GameState::NormalTime || state == GameState::DropTime;
}

bool Bot::IsBehind(const SoundNoteConfig& note) const {
  const float now = run_->CurrentSoundTime.Value();
  // A note with an Endtime holds the character until then. With Time 1000 and a window of 100,
  // another note is behind from 900 on its lane, but from 1000 off it.
  if (note.Endtime != 0) return now >= static_cast<float>(note.Endtime);
  const bool onLane = run_->Player()->CurrentTrack() == note.TrackId;
  return now >= static_cast<float>(note.Time) - (onLane ? earlyWindow_ : 0);
}

const SoundNoteConfig* Bot::NextNote() {
  const std::vector<SoundNoteConfig>& notes = timeline_->Notes();
  while (nextNote_ < notes.size() && IsBehind(notes[nextNote_])) ++nextNote_;
  return nextNote_ < notes.size() ? &notes[nextNote_] : nullptr;
}

// Turns the remaining way from world units into pixels. At 100 pixels per unit and a sensitivity
// of 2, a lane 3 units away takes a drag of 150 pixels.
Vector2 Bot::DragTo(int lane) const {
  const Vector2 target =
      run_->Lanes()->ClampMovePosition(Vector2(run_->Lanes()->FindTrack(lane)->Transform()->Position()));
  const Vector2 way = target - Vector2(run_->Player()->PlayerView()->Transform()->Position());
  return way * NormalPlayerView::kPixelsPerUnit / UserManager::Ins()->PlayerMoveSensitivity.Value();
}

}  // namespace pulselane
