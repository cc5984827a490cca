#pragma once

#include "engine/ui/UiSpace.h"

namespace pulselane {

/// The root of a tree of UI objects, which are drawn over the scene, parents first. It keeps its rectangle over the
/// whole screen, scaled so that kUiScreenSize fits and world units are screen pixels. Below another canvas it does
/// nothing.
class Canvas : public Component {
 public:
  static void Describe(TypeBuilder<Canvas>& type);

  /// Higher is in front. Among equals, the one enabled last is.
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);

 protected:
  void OnEnable() override { Register(); }
  void OnDisable() override { Register(); }
  void OnParentChanged() override { Register(); }

 private:
  void Register();

  int sortingOrder_ = 0;
};

}  // namespace pulselane
