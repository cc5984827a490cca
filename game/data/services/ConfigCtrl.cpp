#include "game/data/services/ConfigCtrl.h"

#include <fmt/format.h>

#include "base/files/Files.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "engine/host/Clock.h"
#include "engine/net/WebRequest.h"
#include "framework/asynchronous/Await.h"
#include "framework/core/StartAttributes.h"
#include "framework/services/log/Log.h"
#include "game/data/FileSizeLimits.h"
#include "game/data/services/ServiceConfig.h"

namespace pulselane {
namespace {

constexpr int kMostHealth = 99;
constexpr double kTimeOutSeconds = 20;

/// What stands between each opening parenthesis and the next closing one of the same line.
std::vector<std::string_view> Parenthesised(std::string_view text) {
  std::vector<std::string_view> groups;
  for (auto open = text.find('('); open != text.npos;) {
    const auto end = text.find_first_of(")\n", open);
    if (end == text.npos) break;
    if (text[end] == ')') groups.push_back(text.substr(open + 1, end - open - 1));
    open = text.find('(', end);
  }
  return groups;
}

}  // namespace

void ConfigCtrl::Describe(TypeBuilder<ConfigCtrl>& type) {
  type.Base<Behaviour>().Attribute(GameStartAttribute()).StaticMethod("GameStart", &GameStart, GameStartAttribute());
}

void ConfigCtrl::OnCreate() {
  const ServiceConfig& config = ServiceConfig::Get();
  if (config.TuningHost.empty()) return;
  Fetch(fmt::format("{}/v0/b/{}/o/androidlist%2Fv1.0.0%2FGameConfig.txt?alt=media", TrimEnd(config.TuningHost, "/"),
                    config.TuningBucket));
}

Task<> ConfigCtrl::Fetch(std::string address) {
  const auto request = WebRequest::Get(address, std::make_shared<BufferDownloadHandler>(kMaxTuningSize));
  // Kept on purpose: a server that stalls would otherwise hold a connection for as long as the game runs. The warnings
  // say why the health was not tuned, which the player would otherwise never learn.
  const double giveUpAt = Clock::GameTimeNow() + kTimeOutSeconds;
  WaitUntil answered([request, giveUpAt] { return request->IsDone() || Clock::GameTimeNow() > giveUpAt; });
  co_await answered;
  if (!request->IsDone() && request->Abort()) {
    Log::Warning("The tuning file at", address, "has not come in time, so the health stays as it is.");
    co_return;
  }
  if (request->Failed()) {
    Log::Warning("The tuning file cannot be had, so the health stays as it is:", request->ErrorMessage());
    co_return;
  }
  command_ = ParseTuning(request->Text());
}

ConfigCtrl::Tuning ConfigCtrl::ParseTuning(std::string_view text) {
  Tuning tuning;
  for (const std::string_view pair : Parenthesised(text)) {
    if (const auto parts = Split(pair, ':'); parts.size() == 2) tuning.insert_or_assign(parts[0], parts[1]);
  }
  return tuning;
}

// Kept on purpose: a health of 0 or less would end the run at its first note, and a huge one would overflow the
// revives' sums: outside 1 to 99 the value counts as absent, and the defaults hold.
std::optional<int> ConfigCtrl::Health(std::string_view key) const {
  const auto found = command_.find(key);
  const auto health = found == command_.end() ? std::nullopt : TryParseNumber<int>(found->second);
  return health >= 1 && health <= kMostHealth ? health : std::nullopt;
}

}  // namespace pulselane
