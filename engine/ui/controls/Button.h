#pragma once

#include "base/Event.h"
#include "engine/ui/controls/Selectable.h"

namespace pulselane {

/// A control that is clicked.
class Button : public Selectable {
 public:
  Event<> OnClick;

  void OnPointerClick(const PointerEvent&) override {
    if (AcceptsInput()) RaiseClick();
  }

 protected:
  virtual void RaiseClick() { OnClick.Invoke(); }
};

}  // namespace pulselane
