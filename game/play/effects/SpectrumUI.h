#pragma once

#include "engine/scene/RectTransform.h"

namespace pulselane {

class Image;

/// One bar of a `SpectrumAudio`.
class SpectrumUI : public Component {
 public:
  static void Describe(TypeBuilder<SpectrumUI>& type);

  /// `ContainRect`, or else the component's own rectangle.
  Handle<pulselane::RectTransform> RootRect();
  /// `MainBar`.
  const Handle<pulselane::RectTransform>& RectTransform() const { return MainBar; }
  /// The image on `MainBar`.
  Handle<Image> SpectrumImage();

  // Kept on purpose: the bar's position and size are read and written as the engine's rectangles name them.
  Vector2 AnchoredPosition() const { return MainBar->AnchoredPosition(); }
  void SetAnchoredPosition(Vector2 position) { MainBar->SetAnchoredPosition(position); }
  Vector2 SizeDelta() const { return MainBar->SizeDelta(); }
  void SetSizeDelta(Vector2 size) { MainBar->SetSizeDelta(size); }
  Color SpectrumColor();
  void SetSpectrumColor(Color color);

  /// The rectangle that grows.
  Handle<pulselane::RectTransform> MainBar;
  /// The rectangle that takes the bar's place in the row.
  Handle<pulselane::RectTransform> ContainRect;

 private:
  Handle<Image> image_;
};

}  // namespace pulselane
