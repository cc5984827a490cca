#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/Event.h"
#include "game/play/notes/INoteView.h"
#include "game/play/notes/NoteViewConfig.h"
#include "game/play/run/GameContext.h"
#include "game/play/run/GameState.h"

namespace pulselane {

/// A note of the current run that flies down its lane, reaches z = 0 at its time and stays there.
class BaseNoteView : public Component, public INoteView {
 public:
  static void Describe(TypeBuilder<BaseNoteView>& type);

  Handle<pulselane::Transform> Transform() const override { return GetTransform(); }
  void Init(std::shared_ptr<const NoteModel> model) override;
  const NoteModel& Model() const override;
  bool Arrived() const override;
  int Track() const override;
  /// Kept on purpose: nothing, as the hit sound was started at the hit, on the song's timeline at the note's time (see
  /// `SoundIfHit`).
  void OnArrived() final {}
  void GameUpdate(float deltaTime) override;

  /// A view follows the run's state and theme only while it is out of the pool.
  virtual void OnPoolAlloc();
  /// Completes at once for every kind.
  virtual Task<> OnPoolFree();
  virtual void Release();

 protected:
  void OnCreate() override;
  virtual void RefreshShowByGameState(GameState /*state*/) {}
  virtual void RefreshShowByColorTheme(int /*themeIndex*/) {}

  /// After a judgement: a short note that was hit and is no obstacle sounds on its beat. A hold is judged in ticks
  /// and finished only when it arrives, so it never sounds. Kept on purpose: it takes the hit sound's place in
  /// `OnArrived`.
  void SoundIfHit(bool hit) const;
  /// Kept on purpose: the run is reached through a weak `RunHandle`, taken at creation, in place of its context.
  const RunHandle& Run() const { return run_; }
  const NoteViewConfig& ViewConfig() const { return *viewConfig_; }
  /// In units a millisecond.
  float MoveSpeed() const { return moveSpeed_; }

 private:
  RunHandle run_;
  Handle<NoteViewConfig> viewConfig_;
  float moveSpeed_ = 0;
  std::shared_ptr<const NoteModel> model_;
  Subscription stateListener_;
  Subscription themeListener_;
};

/// Fades in on its way, and over the last stretch takes on its close colours while its border closes in.
class ShortNoteView : public BaseNoteView {
 public:
  static void Describe(TypeBuilder<ShortNoteView>& type);

  void Init(std::shared_ptr<const NoteModel> model) override;
  /// It is the character that shows hits and misses. Kept on purpose: a hit starts the hit sound here.
  void Trigger(bool playerInRightPos) override { SoundIfHit(playerInRightPos); }
  void GameUpdate(float deltaTime) override;
  Task<> OnPoolFree() override;

  const Handle<pulselane::Transform>& Border() const { return ViewConfig().Border; }
  const std::vector<Handle<Drawable>>& BorderRenderers() const { return ViewConfig().BorderRenderers; }
  const std::vector<Handle<Drawable>>& NormalFadeRenderers() const { return ViewConfig().NormalFadeRenderers; }

 protected:
  void OnCreate() override;
  void RefreshShowByGameState(GameState state) override { gameState_ = state; }
  void RefreshShowByColorTheme(int themeIndex) override { colorThemeIndex_ = themeIndex; }

 private:
  /// A renderer's own material, and its colours if it has any.
  struct Surface {
    std::shared_ptr<Material> Paint;
    std::optional<RenderColorChange> Colors;
  };

  std::vector<Surface> SurfacesOf(const std::vector<Handle<Drawable>>& renderers) const;
  Color GetNormalColor(const Surface& surface) const;
  Color GetCloseColor(const Surface& surface) const;
  void ShowFar(float depth);
  void ShowClose(float closeness);

  float spawnDistance_ = 0;
  bool hasInitMat_ = false;
  std::vector<Surface> body_;
  std::vector<Surface> border_;
  int colorThemeIndex_ = 0;
  GameState gameState_ = GameState::NormalTime;
};

/// A note with a tail as long as its hold. The head waits at the character while the tail runs into it.
class LongNoteView : public ShortNoteView {
 public:
  /// Kept on purpose: shows the tail (`ExpandTrans`), which the template that every kind of a lane shares keeps
  /// hidden; the view's own object is shown by the short note's `Init`.
  void Init(std::shared_ptr<const NoteModel> model) override;
  void GameUpdate(float deltaTime) override;

 private:
  void ShowTailFrom(float time);
};

/// Moves the run on to its next colour theme, hit or missed.
class ChangeColorNoteView : public ShortNoteView {
 public:
  void Trigger(bool playerInRightPos) override;
};

/// An obstacle, which is judged like any note but never shown.
class ColliderNoteView : public BaseNoteView {
 public:
  void Trigger(bool playerInRightPos) override;
  void GameUpdate(float /*deltaTime*/) override {}
};

}  // namespace pulselane
