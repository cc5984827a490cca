#pragma once

namespace pulselane {

/// A piece of a run that has objects in the scene, and takes them out when its owner says so.
class IDisposable {
 public:
  virtual ~IDisposable() = default;

  virtual void Dispose() = 0;
};

}  // namespace pulselane
