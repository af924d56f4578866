#pragma once
// Runs one frame from a real-time delta, in this order:
//   1. time update (delta clamped to the maximum, scaled by the time scale)
//   2. Input stage; main-thread dispatcher drained (async completions)
//   3. Start of newly enabled behaviours
//   4. physics steps from the fixed-step accumulator (zero, one or several), each:
//      FixedUpdate pass, FixedStep stage (simulation, contacts, triggers), routines waiting
//      for the physics step
//   5. Update pass; routines (next frame, seconds, predicates)
//   6. Animation stage, Tweens stage
//   7. LateUpdate pass, Late stage
//   8. FrameEnd stage (steps appended at the end of the frame)
//   9. Culling stage, Render stage
//  10. EndOfFrame stage (after rendering), routines waiting for the end of frame
//  11. Scenes stage (the scenes' deferred destroys, then pending scene loads)
// Engine facilities add their work to the stages with AddStep. Gameplay code is entered only through
// guarded calls (passes, routines, steps, the dispatcher): an exception is logged with where it came
// from, the rest of that pass or stage still runs, and no gameplay exception leaves RunFrame. Main thread only.

#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class World;

enum class FrameStage
{
    Input,
    FixedStep,
    Animation,
    Tweens,
    Late,
    FrameEnd,
    Culling,
    Render,
    EndOfFrame,
    Scenes,
    Count,
};

struct FrameStepHandle
{
    uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
};

class FrameLoop
{
public:
    explicit FrameLoop(World& world);

    // Runs exactly one frame; `realDeltaSeconds` is the real time since the previous frame.
    void RunFrame(float realDeltaSeconds);

    // Adds work to a stage; lower `order` runs first, equal orders in the order added.
    FrameStepHandle AddStep(FrameStage stage, int order, std::function<void()> step, std::string name = {});
    void RemoveStep(FrameStepHandle handle);

    // Physics steps run in the frame that just ran; tests read it.
    int LastFixedStepCount() const { return _lastFixedSteps; }

private:
    struct Step
    {
        uint64_t Id;
        int Order;
        // Shared, so that the stage holds the step it runs without copying the callable (which may
        // allocate) while the step removes itself or adds others.
        std::shared_ptr<const std::function<void()>> Run;
        std::string Name;
    };

    void RunStage(FrameStage stage);

    World& _world;
    std::vector<Step> _stages[static_cast<int>(FrameStage::Count)];
    uint64_t _nextId = 0;
    int _lastFixedSteps = 0;
    bool _runningStage[static_cast<int>(FrameStage::Count)] = {};
    std::vector<uint64_t> _removedWhileRunning;
};

} // namespace Engine
