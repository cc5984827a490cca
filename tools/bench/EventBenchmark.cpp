// What it costs to add and then end the listeners of one event, as a menu of many songs does with one listener per
// item. Each listener should cost the same however many there are.

#include <vector>

#include <benchmark/benchmark.h>

#include "base/Event.h"

namespace pulselane {
namespace {

void EventAddAndEndListeners(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    Event<int> event;
    std::vector<Subscription> listeners;
    listeners.reserve(count);
    for (std::size_t index = 0; index < count; ++index) listeners.push_back(event.Add([](int) {}));
    event.Invoke(1);
    for (Subscription& listener : listeners) listener.Reset();
  }
  state.SetComplexityN(state.range(0));
}

BENCHMARK(EventAddAndEndListeners)->RangeMultiplier(8)->Range(500, 32'000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pulselane
