/*
 * Keeps one list of steps per stage, sorted by order, and runs a frame as a fixed sequence of
 * these lists, behaviour passes and routine resumes. Steps may be added and removed from inside a
 * running step: while a stage's _runningStage flag is set, its list is only appended to or has
 * entries emptied, and RunStage erases and re-sorts after its loop. RunFrame moves the clocks on
 * first, so the stages and passes after that work with the new frame's times.
 */
#include "engine/loop/FrameLoop.h"

#include "engine/core/BehaviourRunner.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/MainThread.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/error/Assert.h"

#include <fmt/format.h>

#include <algorithm>

namespace Engine
{

namespace
{
const char* StageName(FrameStage stage)
{
    switch (stage)
    {
    case FrameStage::Input:
        return "Input";
    case FrameStage::FixedStep:
        return "FixedStep";
    case FrameStage::Animation:
        return "Animation";
    case FrameStage::Tweens:
        return "Tweens";
    case FrameStage::Late:
        return "Late";
    case FrameStage::FrameEnd:
        return "FrameEnd";
    case FrameStage::Culling:
        return "Culling";
    case FrameStage::Render:
        return "Render";
    case FrameStage::EndOfFrame:
        return "EndOfFrame";
    case FrameStage::Scenes:
        return "Scenes";
    case FrameStage::Count:
        break;
    }
    return "?";
}
} // namespace

FrameLoop::FrameLoop(World& world) : _world(world) {}

// Ids start at 1, so a default handle (0) matches no step. An empty function is stored as a null
// Run, which RunStage skips and then erases.
FrameStepHandle FrameLoop::AddStep(FrameStage stage, int order, std::function<void()> step, std::string name)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    auto& steps = _stages[static_cast<int>(stage)];
    Step entry{++_nextId, order, step ? std::make_shared<const std::function<void()>>(std::move(step)) : nullptr,
               std::move(name)};
    // Finds the place after steps of equal order: a new 10 among 0, 10, 20 goes in at index 2.
    auto it = std::upper_bound(steps.begin(), steps.end(), order, [](int o, const Step& s) { return o < s.Order; });
    // A step added to the running stage still runs in this pass, because RunStage reads the size
    // again on each turn, but it comes last whatever its order; the sort afterwards gives it its
    // place.
    if (_runningStage[static_cast<int>(stage)])
    {
        // Inserting while the stage runs would move the step being run; add at the end instead.
        steps.push_back(std::move(entry));
    }
    else
        steps.insert(it, std::move(entry));
    return {_nextId};
}

void FrameLoop::RemoveStep(FrameStepHandle handle)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    for (int s = 0; s < static_cast<int>(FrameStage::Count); ++s)
    {
        auto& steps = _stages[s];
        for (auto& step : steps)
            if (step.Id == handle.Id)
            {
                // Erasing now would shift later entries under RunStage's index and make it skip
                // one, so only the callable is dropped.
                if (_runningStage[s])
                    step.Run = nullptr;
                else
                    std::erase_if(steps, [&](const Step& x) { return x.Id == handle.Id; });
                return;
            }
    }
}

void FrameLoop::RunStage(FrameStage stage)
{
    int index = static_cast<int>(stage);
    _runningStage[index] = true;
    auto& steps = _stages[index];
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i].Run)
        {
            const std::shared_ptr<const std::function<void()>> run = steps[i].Run; // the step may remove itself
            try
            {
                (*run)();
            }
            catch (...)
            {
                // `steps` may have grown inside the step: read the name again by index.
                const std::string& name = steps[i].Name;
                CallbackGuard::LogCaught("FrameLoop", fmt::format("Step '{}' of the {} stage",
                                                                  name.empty() ? "unnamed" : name, StageName(stage)));
            }
        }
    // Reached even when a step threw, since the catch takes every exception type; a flag left set
    // would make later adds append and removals only empty their entry.
    _runningStage[index] = false;
    std::erase_if(steps, [](const Step& s) { return !s.Run; });
    // Sorted unless a step was added out of order; a stable sort takes a buffer each time it runs.
    auto byOrder = [](const Step& a, const Step& b) { return a.Order < b.Order; };
    if (!std::is_sorted(steps.begin(), steps.end(), byOrder))
        std::stable_sort(steps.begin(), steps.end(), byOrder);
}

void FrameLoop::RunFrame(float realDeltaSeconds)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    Time& time = _world.GetTime();
    BehaviourRunner& behaviours = _world.Behaviours();
    RoutineScheduler& routines = _world.Routines();

    // Also turns a NaN delta into 0: the comparison inside max is false for NaN, so its first
    // argument is returned.
    realDeltaSeconds = std::max(0.0f, realDeltaSeconds);
    // With a maximum of 0.1 and a time scale of 0.5, a 0.4 second hitch moves game time by 0.05
    // but unscaled time by the full 0.4.
    float clamped = std::min(realDeltaSeconds, time._maximumDeltaTime);
    time._unscaledDeltaTime = realDeltaSeconds;
    time._deltaTime = clamped * time._timeScale;
    time._unscaledTime += realDeltaSeconds;
    time._time += time._deltaTime;
    ++time._frameCount;

    RunStage(FrameStage::Input);
    _world.MainThread().Drain();
    behaviours.RunStarts();

    _lastFixedSteps = 0;
    double frameUnscaledStart = time._unscaledTime - realDeltaSeconds;
    // Fixed time follows game time in whole steps, and the remainder waits for a later frame: with
    // a step of 0.02, fixed time 1.00 and game time 1.05, two steps run and reach 1.04. The small
    // slack lets a step run that rounding puts just past game time. The loop needs a positive step
    // to end.
    while (time._fixedTime + time._fixedDeltaTime <= time._time + 1e-9)
    {
        time._fixedTime += time._fixedDeltaTime;
        // Real time of this step: spread over the frame in proportion to game time.
        float scale = std::max(time._timeScale, 1e-6f);
        // A 0.02 step at time scale 0.5 covers 0.04 real seconds; the floor on the scale avoids a
        // division by zero.
        time._fixedUnscaledDeltaTime = time._fixedDeltaTime / scale;
        // Held between the start and end of this frame in real time, so a clamped hitch or a
        // changed time scale cannot let it drift away.
        time._fixedUnscaledTime = std::min(
            time._unscaledTime, std::max(time._fixedUnscaledTime + time._fixedUnscaledDeltaTime, frameUnscaledStart));
        time._inFixedStep = true;
        behaviours.RunStarts();
        behaviours.RunPass(PassFixedUpdate);
        RunStage(FrameStage::FixedStep);
        routines.ResumeFixed();
        time._inFixedStep = false;
        ++_lastFixedSteps;
    }

    // Picks up behaviours enabled during the fixed steps, so that they start before their first
    // Update.
    behaviours.RunStarts();
    behaviours.RunPass(PassUpdate);
    routines.ResumeFrame();
    RunStage(FrameStage::Animation);
    RunStage(FrameStage::Tweens);
    behaviours.RunPass(PassLateUpdate);
    RunStage(FrameStage::Late);
    RunStage(FrameStage::FrameEnd);
    RunStage(FrameStage::Culling);
    RunStage(FrameStage::Render);
    RunStage(FrameStage::EndOfFrame);
    routines.ResumeEndOfFrame();
    RunStage(FrameStage::Scenes);
    if (Assert::ValidatesEachFrame())
        Assert::RequireValid("BehaviourRunner", behaviours.Validate());
}

} // namespace Engine
