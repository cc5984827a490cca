#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/async/Task.h"
#include "framework/core/MonoSingleton.h"

namespace pulselane {

/// Health values that the makers can change without a new build. They are fetched once, and absent until then.
class ConfigCtrl : public MonoSingleton<ConfigCtrl> {
 public:
  static void Describe(TypeBuilder<ConfigCtrl>& type);
  static void GameStart() { Ins(); }

  /// The pairs of a tuning text, each written "(key:value)" within one line; a later pair wins. Anything else is
  /// passed over, so that a damaged file can only leave values absent. Kept on purpose: public for the fuzzer.
  using Tuning = std::map<std::string, std::string, std::less<>>;
  static Tuning ParseTuning(std::string_view text);

  /// Kept on purpose: anything but an integer from 1 to 99 counts as absent.
  std::optional<int> GetHp() const { return Health("Hp"); }
  std::optional<int> GetDefaultResurgenceHp() const { return Health("ResurgenceHp"); }

  /// Each revive of a song restores two points more than the one before.
  int CalcResurgenceHp(int defaultResurgenceHp) const { return defaultResurgenceHp + 2 * ResurgenceCount; }

  /// The revives of the current song, counted by the player model.
  int ResurgenceCount = 0;

 private:
  void OnCreate() override;
  Task<> Fetch(std::string address);
  std::optional<int> Health(std::string_view key) const;

  Tuning command_;
};

}  // namespace pulselane
