// What advancing tweens through the TweenManager costs per frame, against a plain loop doing the same eased
// writes through the same kind of setter; also counts heap allocations per update, which should be zero once
// the tweens are running.

#include "support/CountingNew.h"

#include "engine/tween/Easing.h"
#include "engine/tween/TweenManager.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

using namespace Engine;

namespace
{

// Every update advances this fixed step, whatever time the frame really took, so a run's tween
// positions depend only on its number of iterations.
constexpr float FrameDelta = 1.0f / 60.0f;

void BM_ManagerFloatTweens(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<float> values(count, 0.0f);
    TweenManager tweens;
    for (size_t i = 0; i < count; ++i)
    {
        // The setters keep raw pointers into `values`, so the vector is sized up front and must
        // not grow while the tweens live.
        float* target = &values[i];
        // Durations run from 1.0 s up by 1 ms per tween (1.999 s for the last of 1,000), which
        // spreads the turnarounds over different frames. Endless loops keep every tween busy
        // however many iterations the library picks.
        tweens.To([target] { return *target; }, [target](float v) { *target = v; }, 1.0f, 1.0f + 0.001f * i)
            .SetLoops(-1, LoopType::Yoyo);
    }
    tweens.Update(TweenUpdateType::Normal, FrameDelta, FrameDelta); // start them all
    // Taken after the first update, so creating and starting the tweens stays out of the count.
    size_t before = BenchSupport::allocations.load();
    for (auto _ : state)
    {
        tweens.Update(TweenUpdateType::Normal, FrameDelta, FrameDelta);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["allocs/update"] =
        static_cast<double>(BenchSupport::allocations.load() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Baseline: the same eased yoyo written by hand.
void BM_PlainLoopFloatTweens(benchmark::State& state)
{
    // The setter is a std::function so that each write pays for an indirect call, as a tween's
    // setter would.
    struct Plain
    {
        float start;
        float end;
        float duration;
        double elapsed;
        std::function<void(float)> setter;
    };
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<float> values(count, 0.0f);
    std::vector<Plain> plain;
    for (size_t i = 0; i < count; ++i)
    {
        float* target = &values[i];
        plain.push_back({0.0f, 1.0f, 1.0f + 0.001f * i, 0.0, [target](float v) { *target = v; }});
    }
    for (auto _ : state)
    {
        for (Plain& p : plain)
        {
            // Elapsed time is never wrapped; the whole part of `loops` counts finished passes and
            // the fraction is the place in the current one. With duration 1.0 and elapsed 1.25,
            // loop is 1 and t is 0.25; the odd pass runs backwards, so t becomes 0.75 and OutQuad
            // writes 0.9375.
            p.elapsed += FrameDelta;
            double loops = p.elapsed / p.duration;
            auto loop = static_cast<long>(loops);
            float t = static_cast<float>(loops - static_cast<double>(loop));
            if (loop % 2 == 1)
                t = 1.0f - t;
            p.setter(p.start + (p.end - p.start) * Easing::Evaluate(Ease::OutQuad, t));
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Each sequence plays two tweens on the same float in turn, then a pause: 0.3 + 1.5 + 0.3 = 2.1 s,
// or about 126 updates a loop.
void BM_ManagerSequences(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<float> values(count, 1.0f);
    TweenManager tweens;
    for (size_t i = 0; i < count; ++i)
    {
        float* target = &values[i];
        auto get = [target] { return *target; };
        auto set = [target](float v) { *target = v; };
        tweens.CreateSequence()
            .Append(tweens.To(get, set, 0.9f, 0.3f))
            .Append(tweens.To(get, set, 1.0f, 1.5f).SetEase(Ease::OutElastic))
            .AppendInterval(0.3f)
            .SetLoops(-1);
    }
    tweens.Update(TweenUpdateType::Normal, FrameDelta, FrameDelta);
    // The second tweens begin about 18 updates in, so anything allocated at that point falls
    // inside this count.
    size_t before = BenchSupport::allocations.load();
    for (auto _ : state)
    {
        tweens.Update(TweenUpdateType::Normal, FrameDelta, FrameDelta);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["allocs/update"] =
        static_cast<double>(BenchSupport::allocations.load() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// The argument is the number of tweens or sequences; matching sizes let the manager be set against
// the plain loop.
BENCHMARK(BM_ManagerFloatTweens)->Arg(100)->Arg(1000);
BENCHMARK(BM_PlainLoopFloatTweens)->Arg(100)->Arg(1000);
BENCHMARK(BM_ManagerSequences)->Arg(100)->Arg(1000);

BENCHMARK_MAIN();
