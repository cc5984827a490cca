#pragma once

#include <memory>

#include "engine/ui/CanvasElement.h"
#include "engine/ui/UiSpace.h"
#include "engine/ui/graphics/Painter.h"

namespace pulselane {

/// Something that is drawn in its object's rectangle.
class Graphic : public Component, public CanvasElement {
 public:
  static void Describe(TypeBuilder<Graphic>& type);

  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  /// Multiplies the colour, for effects that must leave the colour itself alone.
  Color RenderTint() const { return renderTint_; }
  void SetRenderTint(Color tint) { renderTint_ = tint; }
  void SetGradient(const Gradient& gradient) { gradient_ = gradient; }

  /// Null for the plain look.
  const std::shared_ptr<Material>& GetMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

  /// Off unless set: controls catch the pointer by themselves.
  bool CatchesPointer() const final { return catchesPointer_; }
  void SetCatchesPointer(bool catches) { catchesPointer_ = catches; }

 protected:
  /// Adds the shapes for `rect`, the object's rectangle in its own space. The painter applies every tint except the
  /// graphic's own colour.
  virtual void Paint(Painter& painter, const Rect& rect) const = 0;

 private:
  void Draw(DrawList& list, const CanvasState& state) const final;

  Color color_ = Color::White();
  Color renderTint_ = Color::White();
  Gradient gradient_;
  std::shared_ptr<Material> material_;
  bool catchesPointer_ = false;
};

}  // namespace pulselane
