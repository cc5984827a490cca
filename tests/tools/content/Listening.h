#pragma once

#include <filesystem>
#include <vector>

namespace pulselane {

/// A sound file as a player decodes it, measured without any of the builder's own code.
class DecodedSound {
 public:
  explicit DecodedSound(const std::filesystem::path& file);

  double Seconds() const { return static_cast<double>(left_.size()) / rate_; }
  double PeakDecibels() const;
  /// The mean power between two times.
  double RmsDecibels(double from, double to) const;
  /// The power of the difference between the channels against that of their sum.
  double WidthDecibels() const;

  /// The sharpest rise of the spectrum near a time.
  struct Onset {
    int Time;           ///< Milliseconds.
    double Prominence;  ///< How many times the usual rise in that stretch it is.
  };
  Onset StrongestOnset(int aroundMilliseconds, int reach) const;

 private:
  int rate_ = 0;
  std::vector<float> left_;
  std::vector<float> right_;
};

}  // namespace pulselane
