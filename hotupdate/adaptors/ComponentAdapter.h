#pragma once

#include <array>
#include <span>
#include <string_view>

#include "engine/scene/Behaviour.h"
#include "hotupdate/adaptors/AdaptorOf.h"

namespace pulselane {

/// Stands for an interpreted component, and forwards each message to the interpreted method of its name.
class ScriptedBehaviour final : public Adapted<Behaviour> {
 public:
  /// One thing that a component can be told.
  struct Message {
    std::string_view Name;
    std::size_t ArgumentCount = 0;
  };
  static constexpr std::size_t kMessageCount = 61;
  static constexpr std::string_view kCreation = "OnCreate";

  static std::span<const Message, kMessageCount> Messages();

  /// Delivers any of the messages, also one that the engine never raises. Throws `ArgumentError` for another name or
  /// the wrong number of arguments. Kept on purpose: public, with the list of what it takes, as this engine raises only
  /// some of the messages, and the component-adding redirection starts creation through it.
  ///
  /// Creation waits until the scene object is active, and enabling is passed on only after creation.
  void Deliver(std::string_view message, Arguments arguments = {});
  /// Forgets the instance and all that has happened, so that the component can stand for another.
  void Reset();

 private:
  enum class Stage { New, Awakening, Creating, Awake, Destroyed };

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override { Deliver("OnDisable"); }
  void OnDestroy() override;
  void Start() override { Deliver("Start"); }
  void Update() override { Deliver("Update"); }
  void FixedUpdate() override { Deliver("FixedUpdate"); }
  void LateUpdate() override { Deliver("LateUpdate"); }
  void OnImmediateUi() override { Deliver("OnImmediateUi"); }
  void OnQuit() override { Deliver("OnQuit"); }
  void OnFocus(bool focused) override { Deliver("OnFocus", std::array{Any(focused)}); }
  void OnPause(bool paused) override { Deliver("OnPause", std::array{Any(paused)}); }
  void OnParentChanged() override { Deliver("OnParentChanged"); }
  void OnChildrenChanged() override { Deliver("OnChildrenChanged"); }
  void OnRectSizeChanged() override { Deliver("OnRectSizeChanged"); }

  Routine AwakenOnceActive();
  void Awaken();
  void Forward(const Message& message, Arguments arguments = {});

  std::array<CachedMethod, kMessageCount> methods_;
  Stage stage_ = Stage::New;
};
using ComponentAdapter = AdaptorOf<ScriptedBehaviour, Behaviour>;

}  // namespace pulselane
