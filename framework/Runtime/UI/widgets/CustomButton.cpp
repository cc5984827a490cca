#include "framework/Runtime/UI/widgets/CustomButton.h"

#include "base/Global.h"
#include "engine/assets/Resources.h"
#include "engine/host/Application.h"
#include "engine/host/Clock.h"
#include "engine/render/Material.h"
#include "engine/ui/graphics/Label.h"

namespace pulselane {
namespace {

/// Shared by all buttons, and loaded by the first that starts.
std::shared_ptr<Material>& GrayMaterial() { return Global<std::shared_ptr<Material>, CustomButton>::Get(); }

float Since(double time) { return static_cast<float>(Clock::GameTime() - time); }

}  // namespace

void CustomButton::Describe(TypeBuilder<CustomButton>& type) {
  type.Base<Button>()
      .Field("SingleClickIntervalTime", &CustomButton::SingleClickIntervalTime)
      .Field("DoubleClickIntervalTime", &CustomButton::DoubleClickIntervalTime)
      .Field("LongClickTime", &CustomButton::LongClickTime)
      .Field("LongPressIntervalTime", &CustomButton::LongPressIntervalTime)
      .Property("Text", &CustomButton::Text, &CustomButton::SetText, NotCloned())
      .Method("SetGray", &CustomButton::SetGray)
      .Method("SetNormal", &CustomButton::SetNormal);
}

void CustomButton::OnCreate() {
  Button::OnCreate();
  label_ = GetComponentInChildren<Label>();
  richLabel_ = GetComponentInChildren<RichLabel>();
  if (const auto graphic = TargetGraphic()) ownMaterial_ = graphic->GetMaterial();
}

void CustomButton::Start() {
  Button::Start();
  if (!GrayMaterial() && Application::Get().IsPlaying())
    GrayMaterial() = Resources::Load<Material>("ImageGrayMaterial");
}

std::string CustomButton::Text() const {
  if (label_) return label_->Text();
  return richLabel_ ? richLabel_->Text() : std::string();
}

void CustomButton::SetText(std::string_view text) {
  if (label_) label_->SetText(text);
  if (richLabel_) richLabel_->SetText(text);
}

void CustomButton::SetGray(bool interactable) {
  UseMaterial(GrayMaterial());
  SetInteractable(interactable);
}

void CustomButton::SetNormal() {
  UseMaterial(ownMaterial_);
  SetInteractable(true);
}

void CustomButton::UseMaterial(std::shared_ptr<Material> material) const {
  if (const auto graphic = TargetGraphic()) graphic->SetMaterial(std::move(material));
}

FieldChangeCb<bool> CustomButton::GetFieldChangeCb(std::type_identity<bool>) {
  return [object = GetSceneObject()](bool active) { object->SetActive(active); };
}

void CustomButton::OnPointerDown(const PointerEvent& event) {
  Button::OnPointerDown(event);
  if (!AcceptsInput()) return;
  // Kept on purpose: the state comes before `OnDown`, so that a listener that hides the button ends the press.
  downTime_ = lastInvokeTime_ = Clock::GameTime();
  isPointDown_ = true;
  OnDown.Invoke();
}

void CustomButton::OnPointerUp(const PointerEvent& event) {
  Button::OnPointerUp(event);
  // Kept on purpose: the press ends also when the button is not interactable, or its long presses would go on for good.
  isPointDown_ = false;
  if (!AcceptsInput()) return;
  const float sinceLastRelease = Since(std::exchange(upTime_, Clock::GameTime()));
  OnUp.Invoke();
  if (sinceLastRelease >= SingleClickIntervalTime && !raisesSingleClick_) {
    // The single click takes the place of the click event: the listeners that the click had so far no longer run.
    raisesSingleClick_ = true;
    OnClick.Clear();
  }
  CheckDoubleClick(sinceLastRelease);
  if (Since(downTime_) >= LongClickTime) OnLongClick.Invoke();
}

void CustomButton::CheckDoubleClick(float sinceLastRelease) {
  clickCount_ = sinceLastRelease > DoubleClickIntervalTime ? 1 : clickCount_ + 1;
  if (clickCount_ < 2) return;
  clickCount_ = 0;
  OnDoubleClick.Invoke();
}

void CustomButton::OnPointerExit(const PointerEvent& event) {
  Button::OnPointerExit(event);
  isPointDown_ = false;
}

// Kept on purpose: a button switched off during a press ends it, or it would go on long-pressing once on again.
void CustomButton::OnDisable() {
  Button::OnDisable();
  isPointDown_ = false;
}

// Once the single click has taken over, a listener added to the click event since is one of its listeners, as it would
// be if the two were one event. Kept on purpose: it runs after those of `OnSingleClick`, as a member event cannot be
// replaced by another.
void CustomButton::RaiseClick() {
  if (raisesSingleClick_) OnSingleClick.Invoke();
  OnClick.Invoke();
}

void CustomButton::Update() {
  if (!isPointDown_ || Since(downTime_) < LongClickTime || Since(lastInvokeTime_) <= LongPressIntervalTime) return;
  lastInvokeTime_ = Clock::GameTime();
  OnLongPress.Invoke();
}

}  // namespace pulselane
