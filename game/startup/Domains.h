#pragma once

#include "base/async/Task.h"
#include "framework/core/DomainManager.h"
#include "game/startup/DomainEnum.h"

namespace pulselane {

/// Base of the game's domains: one that does nothing, and never counts as loaded. Kept on purpose: the five domains
/// share its `Name` and its empty entry and exit, as near-identical types share one implementation.
class DomainBase : public Object, public IDomain {
 public:
  static void Describe(TypeBuilder<DomainBase>& type);

  int Name() const override { return name_; }
  void SetName(int name) { name_ = name; }

  bool IsLoad() const override { return false; }
  void BeginEnter(Any /*data*/) override {}
  void BeginExit() override {}

 private:
  int name_ = 0;
};

/// Whether the navigator's current domain is this one. During a navigation that is still the one being left. Kept on
/// purpose: the player factory, the run start and the playtest driver all ask the navigator this.
bool IsCurrentDomain(DomainEnum domain);

/// The step between two runs, as a domain cannot follow itself.
class EmptyDomain : public DomainBase {
 public:
  static void Describe(TypeBuilder<EmptyDomain>& type);
};

/// Waits for the song catalogue and the tables, and moves on to the main scene.
class CheckResDomain : public DomainBase {
 public:
  static void Describe(TypeBuilder<CheckResDomain>& type);

  void BeginEnter(Any data) override;

 private:
  Task<> CheckResources();
};

/// The main menu. Its first entry opens no menu, but goes straight on to the song that was played last, after
/// downloading it if need be; when that song has left the catalogue, or cannot be downloaded, the menu opens after all.
class MainSceneDomain : public DomainBase {
 public:
  static void Describe(TypeBuilder<MainSceneDomain>& type);

  void BeginEnter(Any data) override;
  void BeginExit() override;

 private:
  Task<> EnterGame();
  static void OpenMenu();

  bool firstEnterGame_ = true;
};

}  // namespace pulselane
