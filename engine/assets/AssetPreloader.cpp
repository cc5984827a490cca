/*
 * Reads an asset and what it refers to on pool threads, and holds the outcomes until they are
 * taken. Enqueue starts a task for an id not seen before; the task runs Preload, which enqueues
 * the references it finds, and then Store. The task that brings the finished count up to the
 * started count posts the callback. One mutex guards the ids, counts and outcomes.
 */
#include "engine/assets/AssetPreloader.h"

#include <fmt/format.h>

#include "base/Error.h"
#include "base/async/ThreadPool.h"
#include "engine/assets/AssetSource.h"
#include "engine/assets/DocumentReader.h"
#include "engine/assets/PrototypeBuilder.h"
#include "engine/assets/Template.h"
#include "engine/host/Application.h"

namespace pulselane {
namespace {

std::shared_ptr<Asset> Decode(const AssetSource& source, const std::string& key, const AssetFormat& format) {
  for (const std::string& extension : format.Extensions) {
    const std::optional<std::string> content = source.Read(key + extension);
    if (!content) continue;
    try {
      // The first extension that has a file decides: if that file fails to decode, later ones are
      // not tried.
      return format.Decode(AsBytes(*content));
    } catch (const std::exception& error) {
      throw FormatError(fmt::format("{}{}: {}", key, extension, error.what()));
    }
  }
  return nullptr;
}

}  // namespace

AssetData AssetData::Read(const AssetSource& source, const AssetId& id) {
  DocumentReader documents(source);
  if (!id.AssetType) return {.Document = documents.ReadScene(id.Key)};
  if (id.AssetType->Is<Template>()) return {.Document = documents.ReadTemplate(id.Key)};
  if (const auto* format = id.AssetType->Attributes().Find<AssetFormat>()) return {Decode(source, id.Key, *format)};
  return {.Document = documents.ReadMembers(id.Key)};
}

AssetPreloader::AssetPreloader(std::shared_ptr<const AssetSource> source, std::set<AssetId> loaded)
    : source_(std::move(source)), seen_(std::move(loaded)) {}

void AssetPreloader::Start(const AssetId& id, std::function<void()> onDone) {
  if (seen_.contains(id)) return Application::Get().Post(std::move(onDone));
  onDone_ = std::move(onDone);
  Enqueue(id);
}

float AssetPreloader::Progress() const {
  const std::scoped_lock lock(mutex_);
  // With 3 files found and 3 read this gives 3 / 4; before the start it is 0 / 1.
  return static_cast<float>(finished_) / static_cast<float>(started_ + 1);  // The one more is the building.
}

std::optional<AssetData> AssetPreloader::Take(const AssetId& id) {
  const std::scoped_lock lock(mutex_);
  // Extracting empties the place, so a second call for the same id gives nothing.
  auto outcome = outcomes_.extract(id);
  if (!outcome) return std::nullopt;
  if (outcome.mapped().Failure) std::rethrow_exception(outcome.mapped().Failure);
  return std::move(outcome.mapped().Data);
}

void AssetPreloader::Enqueue(const AssetId& id) {
  {
    const std::scoped_lock lock(mutex_);
    if (!seen_.insert(id).second) return;
    ++started_;
  }
  ThreadPool::Get().Run([self = shared_from_this(), id] { self->Store(id, self->Preload(id)); });
}

AssetPreloader::Outcome AssetPreloader::Preload(const AssetId& id) {
  try {
    AssetData data = AssetData::Read(*source_, id);
    const auto enqueue = [this](const std::string& key, const Type& type) { Enqueue({key, &type}); };
    if (data.Document && (!id.AssetType || id.AssetType->Is<Template>())) {
      PrototypeBuilder::ForEachAssetKey(*data.Document, enqueue);
    } else if (data.Document) {
      MemberReader::ForEachAssetKey(*data.Document, *id.AssetType, enqueue);
    }
    return {std::move(data)};
  } catch (...) {
    // Kept as an outcome, since Store must count failed reads too or the callback would never be
    // posted.
    return {.Failure = std::current_exception()};
  }
}

void AssetPreloader::Store(const AssetId& id, Outcome outcome) {
  const std::scoped_lock lock(mutex_);
  outcomes_[id] = std::move(outcome);
  // Preload counts the references in started_ before their parent is counted here, so the two are
  // equal only when nothing is left: a scene with two images goes from 0 of 1 to 0 of 3, and on to
  // 3 of 3.
  if (++finished_ == started_) Application::Get().Post(std::exchange(onDone_, nullptr));
}

}  // namespace pulselane
