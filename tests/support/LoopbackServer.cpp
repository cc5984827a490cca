/*
 * Runs an HTTP server on its own thread and answers each path as a test has told it to. Setting a
 * behaviour stores an answer in a map; a request is counted, gets a copy of its path's answer, and
 * is then sent whole or through a content provider that breaks off, waits or dawdles. One mutex
 * guards the answers, the counts and the resume flag, which the test's thread and the server's
 * threads share. Destruction has to release stalled answers before it stops the server.
 */
#include "tests/support/LoopbackServer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "base/Error.h"

namespace pulselane {
namespace {

constexpr char kContentType[] = "application/octet-stream";

// The defaults form the answer for a path that was given none. `PieceSize` matters only to
// trickled answers and `Claimed` only to claimed ones. Other methods fill the fields by position,
// so their order must be kept.
struct Answer {
  enum class Delivery { Whole, CutOff, Stalled, Trickled, Claimed };

  int Status = 404;
  std::string Body = "There is no such file.";
  Delivery How = Delivery::Whole;
  std::string Location;
  std::size_t PieceSize = 0;
  std::size_t Claimed = 0;
};

}  // namespace

struct LoopbackServer::State {
  std::string Set(const std::string& path, Answer answer) {
    const std::scoped_lock lock(Mutex);
    Answers[path] = std::move(answer);
    return Origin + path;
  }

  // Looking up an unknown path adds a default answer, which is the 404. The answer is returned as
  // a copy, so sending it needs no lock and a later change to the path does not disturb a response
  // under way.
  Answer Accept(const httplib::Request& request) {
    const std::scoped_lock lock(Mutex);
    ++Counts[{request.path, request.method}];
    return Answers[request.path];
  }

  void Respond(const Answer& answer, httplib::Response& response) {
    response.status = answer.Status;
    if (!answer.Location.empty()) response.set_header("Location", answer.Location);
    if (answer.How == Answer::Delivery::Whole) return response.set_content(answer.Body, kContentType);
    // The length is announced here, before any of the body is sent. The provider runs after this
    // method has returned, so it captures its own copy of the answer.
    response.set_content_provider(
        answer.How == Answer::Delivery::Claimed ? answer.Claimed : answer.Body.size(), kContentType,
        [this, answer](size_t, size_t, httplib::DataSink& sink) { return Drip(answer, sink); });
  }

  // Returning false tells the library to give up the response and close the connection, which
  // leaves the client short of the announced length. With a body of 5 bytes, a cut-off answer
  // sends 2 and ends.
  bool Drip(const Answer& answer, httplib::DataSink& sink) {
    if (answer.How == Answer::Delivery::Trickled) return Trickle(answer, sink);
    // The `&& false` makes the result false even when the single byte was written.
    if (answer.How == Answer::Delivery::Claimed) return sink.write("\0", 1) && false;
    const size_t half = answer.Body.size() / 2;
    sink.write(answer.Body.data(), half);
    if (answer.How == Answer::Delivery::CutOff) return false;
    {
      // The wait gives up the mutex, so other requests go on being counted and answered meanwhile.
      // The block ends before the second half is written, so no lock is held during network
      // output.
      std::unique_lock lock(Mutex);
      ResumeSignal.wait(lock, [this] { return Resumed; });
    }
    return sink.write(answer.Body.data() + half, answer.Body.size() - half);
  }

  // Sends 10 bytes in pieces of 4 as 4, 4 and 2, with a pause before the second and third. A
  // failed write ends it early.
  static bool Trickle(const Answer& answer, httplib::DataSink& sink) {
    for (std::size_t sent = 0; sent < answer.Body.size(); sent += answer.PieceSize) {
      if (sent > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (!sink.write(answer.Body.data() + sent, std::min(answer.PieceSize, answer.Body.size() - sent))) return false;
    }
    return true;
  }

  httplib::Server Server;
  std::thread Listener;
  std::string Origin;

  std::mutex Mutex;
  std::condition_variable ResumeSignal;
  bool Resumed = false;
  std::map<std::string, Answer> Answers;
  std::map<std::pair<std::string, std::string>, int> Counts;
};

LoopbackServer::LoopbackServer() : state_(std::make_unique<State>()) {
  State& state = *state_;
  // An idle connection that was kept open would hold up the destructor.
  state.Server.set_keep_alive_max_count(1);
  // The library passes HEAD requests to this handler too, and the counts keep them apart by
  // method.
  state.Server.Get(".*", [&state](const httplib::Request& request, httplib::Response& response) {
    state.Respond(state.Accept(request), response);
  });
  // Binding before the thread starts makes the port known, so the origin is complete before any
  // request can be accepted.
  const int port = state.Server.bind_to_any_port("127.0.0.1");
  if (port < 0) throw IoError("No loopback port is free.");
  state.Origin = "http://127.0.0.1:" + std::to_string(port);
  state.Listener = std::thread([&state] { state.Server.listen_after_bind(); });
  // A server that is stopped before it runs would never end.
  while (!state.Server.is_running()) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
  // A stalled handler would otherwise wait forever for its signal, and the join below would never
  // return.
  Resume();
  state_->Server.stop();
  state_->Listener.join();
}

std::string LoopbackServer::Url(const std::string& path) const { return state_->Origin + path; }

std::string LoopbackServer::Serve(const std::string& path, std::string body, int status) {
  return state_->Set(path, {status, std::move(body)});
}

std::string LoopbackServer::Redirect(const std::string& path, std::string location) {
  return state_->Set(path, {302, "The file has moved.", Answer::Delivery::Whole, std::move(location)});
}

std::string LoopbackServer::CutOff(const std::string& path, std::string body) {
  return state_->Set(path, {200, std::move(body), Answer::Delivery::CutOff});
}

std::string LoopbackServer::Claim(const std::string& path, std::size_t size) {
  Answer answer{200, "", Answer::Delivery::Claimed};
  answer.Claimed = size;
  return state_->Set(path, std::move(answer));
}

std::string LoopbackServer::Stall(const std::string& path, std::string body) {
  return state_->Set(path, {200, std::move(body), Answer::Delivery::Stalled});
}

std::string LoopbackServer::Trickle(const std::string& path, std::string body, std::size_t pieceSize) {
  // A piece size of zero would never advance the sending loop.
  if (pieceSize == 0) throw ArgumentError("A trickle needs pieces of at least a byte.");
  return state_->Set(path, {200, std::move(body), Answer::Delivery::Trickled, {}, pieceSize});
}

void LoopbackServer::Resume() {
  const std::scoped_lock lock(state_->Mutex);
  // Set under the mutex the waiting handler uses for its test, so the wake-up cannot slip in
  // between that test and its sleep.
  state_->Resumed = true;
  state_->ResumeSignal.notify_all();
}

int LoopbackServer::RequestCount(const std::string& path, const std::string& method) const {
  const std::scoped_lock lock(state_->Mutex);
  // A path that was never requested gives 0. The lookup adds that entry to the map, so the lock is
  // needed for more than reading.
  return state_->Counts[{path, method}];
}

}  // namespace pulselane
