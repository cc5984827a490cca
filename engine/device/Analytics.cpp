/*
 * Turns each event into one line of JSON and appends it to a file in the data folder, with the
 * channel that Initialize stored.
 */
#include "engine/device/Analytics.h"

#include <filesystem>

#include <fmt/format.h>

#include "base/Debug.h"
#include "base/Error.h"
#include "base/Global.h"
#include "base/files/Files.h"
#include "base/json/Json.h"
#include "base/text/DateTime.h"
#include "engine/host/Application.h"

namespace pulselane {

Analytics& Analytics::Get() { return Global<Analytics>::Get(); }

void Analytics::Initialize(std::string_view appKey, std::string channel) {
  // The key is only checked, not kept. Throwing here leaves the earlier channel in place.
  if (appKey.empty()) throw ArgumentError("Analytics needs an application key.");
  channel_ = std::move(channel);
}

// The handler spans the whole body, so a failure while building the record is logged just like one
// while writing it.
void Analytics::LogEvent(std::string_view name, const std::map<std::string, std::string>& attributes) try {
  Json::Object members;
  for (const auto& [key, value] : attributes) members.emplace(key, value);
  const Json record = Json::Object{
      {"time", DateTimeText(LocalNow())}, {"channel", channel_}, {"event", name}, {"attributes", std::move(members)}};
  const std::string line = record.Write();
  // Logged before the file is touched, so a record that cannot be stored still shows up here.
  if (logEnabled_) Debug::Log("Analytics: " + line);

  const std::filesystem::path& folder = Application::Get().DataFolder();
  CreateFolder(folder);
  AppendToFile(folder / kFileName, line + '\n');
} catch (const std::exception& error) {
  Debug::LogError(fmt::format("The analytics event {} is lost. {}", name, error.what()));
}

}  // namespace pulselane
