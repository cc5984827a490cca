// What vector and quaternion arithmetic costs a script. Boxing a 3-vector allocates and the interpreter's heap asks
// `new` for its memory, so "allocations" counts both.

#include <benchmark/benchmark.h>

#include "hotupdate/binders/VectorBinders.h"
#include "hotupdate/interpreter/ScriptDomain.h"
#include "tools/bench/Allocations.h"

namespace pulselane {
namespace {

constexpr int kStepsPerCall = 1000;
constexpr int kWarmUpCalls = 20;

/// Times `step`, a piece of script that moves `position` by `velocity`.
void ScriptArithmetic(benchmark::State& state, bool withBinders, const std::string& step) {
  const auto domain = std::make_shared<ScriptDomain>();
  domain->Expose(TypeOf<Vector3>());
  domain->Expose(TypeOf<Quaternion>());
  if (withBinders) HotfixValueTypeBinderHelper::Register(*domain);
  const auto run = domain
                       ->Evaluate(
                           "local position, velocity = Vector3(0, 0, 0), Vector3(1, 2, 3) "
                           "return function(steps) for _ = 1, steps do " +
                           step + " end end")
                       .As<ScriptFunction>();

  const Any steps = kStepsPerCall;
  for (int call = 0; call < kWarmUpCalls; ++call) run->Call({&steps, 1});
  std::int64_t allocations = 0;
  while (state.KeepRunningBatch(kStepsPerCall)) {
    const std::int64_t before = Allocations::Count();
    run->Call({&steps, 1});
    allocations += Allocations::Count() - before;
  }
  state.counters["allocations"] = {static_cast<double>(allocations), benchmark::Counter::kAvgIterations};
}

BENCHMARK_CAPTURE(ScriptArithmetic, VectorsBound, true, "position = position + velocity * 0.016");
BENCHMARK_CAPTURE(ScriptArithmetic, RotationsBound, true,
                  "velocity = Quaternion.Euler(0, 1, 0) * velocity position = (position + velocity).Normalized");
BENCHMARK_CAPTURE(ScriptArithmetic, VectorsBoxed, false,
                  "position = Vector3(position.x + velocity.x * 0.016, position.y + velocity.y * 0.016, "
                  "position.z + velocity.z * 0.016)");

}  // namespace
}  // namespace pulselane
