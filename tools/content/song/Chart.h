#pragma once

#include <string>
#include <vector>

#include "tools/content/score/Score.h"

namespace pulselane {

/// A note for the player to meet. Times are in milliseconds.
struct ChartNote {
  int Time = 0;
  int EndTime = 0;  ///< 0 unless the note is held.
  int Lane = 0;
  bool ChangesColor = false;
};

/// Makes a song's chart from the parts marked "chart": the weightiest notes that a hand can follow at the song's
/// difficulty, on lanes that rise and fall with the melody. Throws ScoreError when they cannot fill the energy bar.
std::vector<ChartNote> MakeChart(const Score& score);

/// The chart as the game reads it.
std::string ChartJson(const std::vector<ChartNote>& chart);

}  // namespace pulselane
