#pragma once

namespace pulselane {

/// Something that moves on only while the song plays.
class IGameLoop {
 public:
  virtual ~IGameLoop() = default;

  /// `deltaTime` is this frame's step of the song clock, in milliseconds.
  virtual void GameUpdate(float deltaTime) = 0;
};

}  // namespace pulselane
