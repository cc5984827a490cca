#pragma once

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasElement.h"

namespace pulselane {

/// Fades and switches off its object together with all below it. Nested groups multiply.
class CanvasGroup : public Component, public CanvasElement {
 public:
  static void Describe(TypeBuilder<CanvasGroup>& type);

  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = Clamp01(alpha); }
  /// When false, the controls below ignore the pointer, but still stop it.
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  /// When false, the pointer passes through everything below.
  bool BlocksPointer() const { return blocksPointer_; }
  void SetBlocksPointer(bool blocks) { blocksPointer_ = blocks; }

 private:
  void Affect(CanvasState& state) const override;

  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksPointer_ = true;
};

}  // namespace pulselane
