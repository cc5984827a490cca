#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Event.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Label.h"

namespace pulselane {

/// One choice of a dropdown.
struct DropdownOption {
  static void Describe(TypeBuilder<DropdownOption>& type);
  bool operator==(const DropdownOption&) const = default;

  std::string Text;
  std::shared_ptr<Sprite> Picture = nullptr;
};

/// A control that shows one of several options, and on a click opens a list of them in front of its canvas. The list
/// is the object "DropdownList", whose rows are the children of "Panel/Content".
class Dropdown : public Selectable {
 public:
  static void Describe(TypeBuilder<Dropdown>& type);

  /// The index of the chosen option. While there are options, it is that of one of them.
  int Value() const;
  void SetValue(int index);

  const std::vector<DropdownOption>& Options() const { return options_; }
  void SetOptions(std::vector<DropdownOption> options);
  // These throw ArgumentOutOfRangeError for an index outside the options.
  void InsertOption(int index, DropdownOption option);
  void ReplaceOption(int index, DropdownOption option);
  void RemoveOption(int index);
  void ClearOptions() { SetOptions({}); }

  bool IsOpen() const { return static_cast<bool>(list_); }
  void Open();
  void Close();

  /// Raised when SetValue or the player chooses another option.
  Event<int> OnValueChanged;

  /// These show the chosen option. By default the children "Caption" and "Picture".
  Handle<TextGraphic> Caption;
  Handle<Image> Picture;
  Color ListColor{0.13f, 0.12f, 0.22f, 1};
  Color ChosenColor{1, 1, 1, 0.15f};

  void OnPointerClick(const PointerEvent& event) override;

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  void OptionsChanged();
  void ShowValue() const;
  Handle<RectTransform> CreatePanel() const;
  void CreateRow(int index, const Handle<RectTransform>& content);

  std::vector<DropdownOption> options_;
  int value_ = 0;
  Handle<RectTransform> list_;
  std::vector<Subscription> clicks_;
};

}  // namespace pulselane
