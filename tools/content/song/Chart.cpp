#include "tools/content/song/Chart.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <span>

#include <fmt/format.h>

#include "base/json/Json.h"
#include "tools/content/score/ScoreText.h"

namespace pulselane {
namespace {

constexpr int kEarliestTime = 2000;
constexpr int kShortestHold = 380;
constexpr int kLongestHold = 1200;
constexpr int kPhraseBeats = 4 * Score::kBeatsPerBar;

/// What a difficulty asks of the player. Times are in milliseconds.
struct Demands {
  int MoveTime;  ///< From the end of a note to the next.
  int WarmUp;    ///< Until then the hand has twice as long, and nothing is held.
  /// A hold scores ten times a second. With more than one in each stretch of this length, drop time would be the rule.
  int HoldStretch;
  std::size_t HitsToDropTime;  ///< The combo that fills the energy bar.
};

Demands DemandsOf(SongDifficulty difficulty) {
  constexpr Demands kDemands[] = {{500, 24'000, 16'000, 26}, {250, 0, 8000, 51}, {160, 0, 12'000, 51}};
  return kDemands[static_cast<int>(difficulty)];
}

/// A lane and where it lies: x runs to the right and y up, from -1 to 1.
struct LanePlace {
  int Id = 0, X = 0, Y = 0;
};

/// A layout's lanes as a path that winds from the bottom to the top, for the pitches to climb.
std::span<const LanePlace> Ladder(SongLanes lanes) {
  static constexpr LanePlace kFive[] = {{4, -1, -1}, {5, 1, -1}, {3, 0, 0}, {1, -1, 1}, {2, 1, 1}};
  static constexpr LanePlace kNine[] = {{7, -1, -1}, {8, 0, -1}, {9, 1, -1}, {6, 1, 0}, {5, 0, 0},
                                        {4, -1, 0},  {1, -1, 1}, {2, 0, 1},  {3, 1, 1}};
  if (lanes == SongLanes::Five) return kFive;
  return kNine;
}

int Milliseconds(double seconds) { return static_cast<int>(std::lround(seconds * 1000)); }

int PhraseOf(const ScoreNote& note) { return static_cast<int>(note.Beat) / kPhraseBeats; }

/// How much a note stands out: long notes do, and those on strong beats.
double Weight(const ScoreNote& note, double beatSeconds) {
  double weight = 2 * std::min(note.Length / beatSeconds, 2.0);
  for (const double grid : {4.0, 2.0, 1.0, 0.5}) weight += std::fmod(note.Beat, grid) < 1e-6 ? 0.4 : 0;
  return std::round(weight * 100);
}

/// The charted notes in order of time, without those that come too close to a weightier one.
std::vector<ScoreNote> PickNotes(const Score& score, const Demands& demands) {
  std::vector<ScoreNote> candidates;
  for (const ScoreTrack& track : score.Tracks) {
    std::ranges::copy_if(track.Notes, std::back_inserter(candidates), [&](const ScoreNote& note) {
      return note.Charted && Milliseconds(note.Start) >= kEarliestTime && note.Start + note.Length <= score.Length;
    });
  }
  std::ranges::stable_sort(candidates, std::greater(),
                           [&](const ScoreNote& note) { return Weight(note, score.BeatSeconds()); });
  std::map<int, ScoreNote> byTime;
  for (const ScoreNote& note : candidates) {
    const int time = Milliseconds(note.Start);
    const int moveTime = time < demands.WarmUp ? 2 * demands.MoveTime : demands.MoveTime;
    const auto neighbour = byTime.upper_bound(time - moveTime);
    if (neighbour == byTime.end() || neighbour->first >= time + moveTime) byTime[time] = note;
  }
  std::vector<ScoreNote> picked;
  picked.reserve(byTime.size());
  for (const auto& [time, note] : byTime) picked.push_back(note);
  return picked;
}

/// Spreads each phrase's pitches over the ladder. Every other phrase is mirrored, so that a repeat plays differently.
LanePlace PlaceByPitch(const ScoreNote& note, const std::set<int>& phrasePitches, SongLanes lanes) {
  const auto ladder = Ladder(lanes);
  const auto rank = static_cast<double>(std::distance(phrasePitches.begin(), phrasePitches.find(note.Pitch)));
  LanePlace place = ladder[static_cast<std::size_t>((rank + 0.5) / phrasePitches.size() * ladder.size())];
  if (PhraseOf(note) % 2 == 1) place.X = -place.X;
  return place;
}

/// Where a quick note goes: no further than the next cell of nine, and never across the centre of five.
LanePlace StepTowards(LanePlace place, LanePlace from, SongLanes lanes) {
  if (lanes == SongLanes::Five) return place.X == -from.X && place.Y == -from.Y ? LanePlace{} : place;
  return {.X = std::clamp(place.X, from.X - 1, from.X + 1), .Y = std::clamp(place.Y, from.Y - 1, from.Y + 1)};
}

std::vector<int> AssignLanes(const std::vector<ScoreNote>& notes, SongLanes lanes, int moveTime) {
  std::map<int, std::set<int>> pitchesByPhrase;
  for (const ScoreNote& note : notes) pitchesByPhrase[PhraseOf(note)].insert(note.Pitch);

  std::vector<int> ids;
  LanePlace last{};
  double lastStart = 0;
  for (const ScoreNote& note : notes) {
    LanePlace place = PlaceByPitch(note, pitchesByPhrase[PhraseOf(note)], lanes);
    if (Milliseconds(note.Start - lastStart) < moveTime * 3 / 2) place = StepTowards(place, last, lanes);
    // The character is on no lane until it has been moved, so an opening note in the centre would hurt one who waits.
    if (ids.empty() && place.X == 0 && place.Y == 0) place = {.X = -1, .Y = 1};
    last = *std::ranges::find_if(Ladder(lanes), [&](LanePlace lane) { return lane.X == place.X && lane.Y == place.Y; });
    lastStart = note.Start;
    ids.push_back(last.Id);
  }
  return ids;
}

/// Turns the longest note of each stretch into a hold, if it is long enough. Colour changes stay short.
void AddHolds(std::vector<ChartNote>& chart, const std::vector<ScoreNote>& notes, const Demands& demands) {
  struct Hold {
    std::size_t Index;
    int Length;
  };
  std::map<int, Hold> longestByStretch;
  for (std::size_t i = 0; i < chart.size(); ++i) {
    int end = Milliseconds(notes[i].Start + notes[i].Length);
    if (i + 1 < chart.size()) end = std::min(end, chart[i + 1].Time - demands.MoveTime);
    const int length = end - chart[i].Time;
    if (chart[i].Time < demands.WarmUp || chart[i].ChangesColor || length < kShortestHold) continue;
    Hold& longest = longestByStretch[chart[i].Time / demands.HoldStretch];
    if (length > longest.Length) longest = {i, length};
  }
  for (const auto& [stretch, hold] : longestByStretch) {
    chart[hold.Index].EndTime = chart[hold.Index].Time + std::min(hold.Length, kLongestHold);
  }
}

}  // namespace

std::vector<ChartNote> MakeChart(const Score& score) {
  const SongHeader& song = score.Song.value();
  const Demands demands = DemandsOf(song.Difficulty);
  const std::vector<ScoreNote> notes = PickNotes(score, demands);
  if (notes.size() < demands.HitsToDropTime) {
    throw ScoreError(score.File, 1,
                     fmt::format("the parts marked 'chart' give {} notes, but it takes {} to reach drop time",
                                 notes.size(), demands.HitsToDropTime));
  }
  const std::vector<int> lanes = AssignLanes(notes, song.Lanes, demands.MoveTime);

  std::vector<ChartNote> chart;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const bool opensSection = i > 0 && notes[i].Section != notes[i - 1].Section;
    chart.push_back({.Time = Milliseconds(notes[i].Start), .Lane = lanes[i], .ChangesColor = opensSection});
  }
  AddHolds(chart, notes, demands);
  return chart;
}

std::string ChartJson(const std::vector<ChartNote>& chart) {
  Json::Array records;
  for (const ChartNote& note : chart) {
    records.push_back(Json::Object{{"Time", note.Time},
                                   {"Endtime", note.EndTime},
                                   {"TrackId", note.Lane},
                                   {"Obstacle", 0},
                                   {"Change", note.ChangesColor ? 1 : 0}});
  }
  return Json(std::move(records)).Write();
}

}  // namespace pulselane
