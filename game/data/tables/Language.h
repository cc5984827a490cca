#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace pulselane {

/// Gives the label on its object the text of `Key` in the player's language.
class Language : public Component {
 public:
  static void Describe(TypeBuilder<Language>& type);

  std::string Key;

 private:
  void OnCreate() override;
};

}  // namespace pulselane
