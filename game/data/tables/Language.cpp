#include "game/data/tables/Language.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/graphics/Label.h"
#include "game/data/tables/Tables.h"

namespace pulselane {

void Language::Describe(TypeBuilder<Language>& type) { type.Base<Component>().Field("Key", &Language::Key); }

void Language::OnCreate() {
  Handle<TextGraphic> label = GetComponent<RichLabel>();
  if (!label) label = GetComponent<Label>();
  // Kept on purpose: a key on an object without a label is a fault of the template, and is named.
  if (!label) throw InvalidOperationError("\"" + Name() + "\" has a Language component but no label.");
  label->SetText(LanguageData::GetStr(Key));
}

}  // namespace pulselane
