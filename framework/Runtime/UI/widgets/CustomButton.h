#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/controls/Button.h"
#include "framework/Runtime/UI/Wrap/WrapperInterfaces.h"

namespace pulselane {

class Label;
class Material;
class RichLabel;

/// A button that tells apart clicks, double clicks, long clicks and long presses, and can be greyed out. Command binds
/// run on its single click. Times are seconds of game time.
class CustomButton : public Button, public IComponentEvent<>, public IFieldChangeCb<bool> {
 public:
  static void Describe(TypeBuilder<CustomButton>& type);

  /// The text of its first label, plain or else rich. Setting it writes to both.
  std::string Text() const;
  void SetText(std::string_view text);

  void SetGray(bool interactable);
  /// Its own material again, and interactable.
  void SetNormal();

  Event<>* GetComponentEvent() override { return &OnSingleClick; }
  FieldChangeCb<bool> GetFieldChangeCb(std::type_identity<bool>) override;

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerExit(const PointerEvent& event) override;

  /// Every click, long and double ones too. It takes over from `OnClick` with the first release that comes at least
  /// `SingleClickIntervalTime` after the one before, or after the start of the game: the listeners of `OnClick` end
  /// then, and those added to it later run after the single click's own.
  Event<> OnSingleClick;
  Event<> OnDoubleClick;
  /// A release after holding for `LongClickTime`.
  Event<> OnLongClick;
  /// Repeats while the button is held beyond `LongClickTime`.
  Event<> OnLongPress;
  Event<> OnDown;
  Event<> OnUp;

  float SingleClickIntervalTime = 0.3f;
  float DoubleClickIntervalTime = 0.3f;
  float LongClickTime = 1;
  float LongPressIntervalTime = 0.3f;

 protected:
  void OnCreate() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void RaiseClick() override;

 private:
  void CheckDoubleClick(float sinceLastRelease);
  void UseMaterial(std::shared_ptr<Material> material) const;

  Handle<Label> label_;
  Handle<RichLabel> richLabel_;
  std::shared_ptr<Material> ownMaterial_;
  double downTime_ = 0;
  double upTime_ = 0;
  double lastInvokeTime_ = 0;
  int clickCount_ = 0;
  bool isPointDown_ = false;
  bool raisesSingleClick_ = false;
};

}  // namespace pulselane
