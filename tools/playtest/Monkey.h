#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/playtest/Driver.h"

namespace pulselane {

/// Plays the game at random, with no regard for what is on the screen or still loading, to find what breaks it.
///
/// The seed fixes its choices but not the frames in which loads end, so a fault may take a few runs to come back.
class Monkey {
 public:
  Monkey(Driver& driver, std::uint64_t seed) : driver_(driver), random_(seed) {}

  /// Plays for at least `frames`, and tells how many it took and how often each control was pressed. Throws, naming its
  /// last moves, when an error is logged, the windows do not fit the game's state, or no way leads back to the menu.
  Json Run(std::uint64_t frames);

 private:
  void MakeMove();
  void TapControl();
  void TapAnywhere();
  void Drag();
  void PressKey();
  void SwitchAway();
  void Stall();
  void Wait();
  void PlayOn();

  void CheckForErrors() const;
  /// Lets go of the game until it has come to rest, and then looks at what it shows.
  void CheckScreen();
  void FindWayToMenu();
  /// Back to front, without the toasts.
  std::vector<std::string> Windows() const;

  /// Keeps tapping the first of the named controls that can be reached. False when that does not lead to the goal in
  /// time.
  bool TapUntil(std::span<const std::string_view> names, const std::function<bool()>& goal, double seconds);
  void Tap(Vector2 position);
  void Note(std::string_view move);
  [[noreturn]] void Fail(std::string_view fault) const;

  /// From `least` to `most`, each as likely.
  int Between(int least, int most);
  /// From 1 to `most`, each order of magnitude as likely, since races are a matter of a few frames.
  int MostlyFew(int most);
  /// On the screen, or just beyond its edge.
  Vector2 Anywhere();

  Driver& driver_;
  std::mt19937_64 random_;
  std::deque<std::string> lastMoves_;
  std::map<std::string, int> presses_;
};

}  // namespace pulselane
