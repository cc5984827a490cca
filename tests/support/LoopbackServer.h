#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace pulselane {

/// A real HTTP server on 127.0.0.1 that can misbehave in the ways a network does. A path that was given no behaviour
/// answers 404 with a body. Behaviours may be changed while the server runs.
class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();

  /// The full address of `path`, which starts with a slash.
  std::string Url(const std::string& path) const;

  // Each of these sets the behaviour of `path` and returns its full address.
  std::string Serve(const std::string& path, std::string body, int status = 200);
  std::string Redirect(const std::string& path, std::string location);
  /// Announces the whole body, sends the first half and closes the connection.
  std::string CutOff(const std::string& path, std::string body);
  /// Announces a body of `size` bytes, sends one and closes the connection.
  std::string Claim(const std::string& path, std::size_t size);
  /// Announces the whole body, sends the first half and holds the rest back until `Resume`.
  std::string Stall(const std::string& path, std::string body);

  /// Sends the body in pieces of `pieceSize` bytes, each a millisecond after the last, as a slow network does.
  std::string Trickle(const std::string& path, std::string body, std::size_t pieceSize);

  /// Lets stalled answers finish, now and from now on.
  void Resume();

  /// How many requests with this method have arrived for `path`.
  int RequestCount(const std::string& path, const std::string& method = "GET") const;

  /// An address at which connections are refused.
  static std::string RefusedUrl() { return "http://127.0.0.1:1/"; }

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pulselane
