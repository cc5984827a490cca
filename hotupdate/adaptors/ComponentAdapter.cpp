#include "hotupdate/adaptors/ComponentAdapter.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/host/Application.h"
#include "engine/host/Waits.h"

namespace pulselane {
namespace {

constexpr double kActivePollSeconds = 0.02;

// Those of every frame come early, as they are looked for by name.
// clang-format off
constexpr ScriptedBehaviour::Message kMessages[] = {
    // The life of a component
    {"OnCreate"}, {"OnEnable"}, {"OnDestroy"}, {"Update"}, {"LateUpdate"}, {"FixedUpdate"}, {"OnImmediateUi"},
    {"Start"}, {"OnDisable"}, {"OnQuit"}, {"OnFocus", 1}, {"OnPause", 1},
    // The hierarchy
    {"OnChildrenChanged"}, {"OnParentChanging"}, {"OnParentChanged"}, {"OnRectSizeChanged"}, {"OnGroupChanged"},
    {"OnCanvasTreeChanged"},
    // The pointer over its collider
    {"OnPointerPress"}, {"OnPointerDrag"}, {"OnPointerEnter"}, {"OnPointerExit"}, {"OnPointerOver"},
    {"OnPointerRelease"}, {"OnPointerClick"},
    // Drawing
    {"OnSeenByCamera"}, {"OnLeftAllCameras"}, {"OnBeforeCameraCull"}, {"OnBeforeCameraDraw"}, {"OnAboutToBeDrawn"},
    {"OnAfterCameraDraw"}, {"OnAfterSceneDraw"}, {"OnPostProcess", 2},
    // Animation, particles and sound
    {"OnRootMotion"}, {"OnAnimationApplied"}, {"OnInverseKinematics", 1}, {"OnParticleEvent"}, {"OnParticleJob"},
    {"OnParticlesStopped"}, {"OnParticleHit", 1}, {"OnFilterAudio", 2},
    // Physics
    {"OnTriggerBegin", 1}, {"OnTriggerHold", 1}, {"OnTriggerEnd", 1}, {"OnContactBegin", 1}, {"OnContactHold", 1},
    {"OnContactEnd", 1}, {"OnJointBroken", 1}, {"OnCharacterHit", 1},
    {"OnTriggerBegin2D", 1}, {"OnTriggerHold2D", 1}, {"OnTriggerEnd2D", 1}, {"OnContactBegin2D", 1},
    {"OnContactHold2D", 1}, {"OnContactEnd2D", 1}, {"OnJointBroken2D", 1},
    // The network and the editor
    {"OnServerReady"}, {"OnServerConnected"}, {"OnEditorChange"}, {"OnDrawHelpers"}, {"OnDrawSelectedHelpers"},
};
// clang-format on
constexpr const auto& kOnCreate = kMessages[0];
constexpr const auto& kOnEnable = kMessages[1];
constexpr const auto& kOnDestroy = kMessages[2];

}  // namespace

std::span<const ScriptedBehaviour::Message, ScriptedBehaviour::kMessageCount> ScriptedBehaviour::Messages() {
  return kMessages;
}

void ScriptedBehaviour::Deliver(std::string_view name, Arguments arguments) {
  const Message* message = std::ranges::find(kMessages, name, &Message::Name);
  if (message == std::end(kMessages) || message->ArgumentCount != arguments.size()) {
    throw ArgumentError(fmt::format("There is no message {} with {} arguments.", name, arguments.size()));
  }
  if (message == &kOnCreate) return OnCreate();
  if (message == &kOnEnable) return OnEnable();
  if (message == &kOnDestroy) return OnDestroy();
  Forward(*message, arguments);
}

void ScriptedBehaviour::Reset() {
  methods_ = {};
  stage_ = Stage::New;
  SetInstance(nullptr);
  SetAppDomain(nullptr);
}

// Kept on purpose: creation runs also for a class without a creation method, so that it still hears `OnEnable`; and it
// runs once, as a later pass would otherwise run the creation method a second time.
void ScriptedBehaviour::OnCreate() {
  if (!Instance() || stage_ != Stage::New) return;
  stage_ = Stage::Awakening;
  StartRoutine(AwakenOnceActive());
}

// Kept on purpose: being enabled ends the wait at once, within `SetActive(true)`, rather than at the next poll, so that
// `Start` and `Update` never overtake creation.
void ScriptedBehaviour::OnEnable() {
  if (stage_ == Stage::Awakening) return Awaken();
  if (stage_ == Stage::Awake) Forward(kOnEnable);
}

void ScriptedBehaviour::OnDestroy() {
  stage_ = Stage::Destroyed;
  Forward(kOnDestroy);
}

Routine ScriptedBehaviour::AwakenOnceActive() {
  while (stage_ == Stage::Awakening && !Owner().ActiveInHierarchy()) co_yield WaitForRealSeconds(kActivePollSeconds);
  if (stage_ == Stage::Awakening) Awaken();
}

// Enabling is passed on only after the creation method has returned.
//
// Kept on purpose: afterwards it is passed on only to a component that is enabled then, as a disabled one hears it
// from the engine once it is enabled, and not to one that its own creation destroyed.
void ScriptedBehaviour::Awaken() {
  if (!Application::Get().IsPlaying()) return;
  stage_ = Stage::Creating;
  Forward(kOnCreate);
  if (stage_ != Stage::Creating) return;
  stage_ = Stage::Awake;
  if (IsActiveAndEnabled()) Forward(kOnEnable);
}

void ScriptedBehaviour::Forward(const Message& message, Arguments arguments) {
  methods_[static_cast<std::size_t>(&message - kMessages)].Invoke(*this, message.Name, arguments);
}

}  // namespace pulselane
