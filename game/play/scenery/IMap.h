#pragma once

namespace pulselane {

/// The scenery around the lanes. It runs by itself from its creation, whatever the state of the game.
class IMap {
 public:
  virtual ~IMap() = default;

  /// Stops following the run, and destroys the map's object.
  virtual void Dispose() = 0;
};

}  // namespace pulselane
