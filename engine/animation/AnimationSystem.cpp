/*
 * Drives animation from two steps in the runtime's loop, one in the frame's animation stage and
 * one ahead of the simulation in each physics step. The frame step advances the animators' state
 * machines, samples their poses, on job threads when there are enough, and applies them on the
 * main thread; then it evaluates the simple players and solves the constraints on top. Animators
 * in AnimatePhysics mode go through the physics step instead. Components are held by plain
 * pointer, so they must unregister before they are destroyed. Loaded clips and controllers are
 * shared by asset path.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/RigConstraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace Engine
{

AnimationSystem::AnimationSystem(Runtime& runtime) : _runtime(runtime)
{
    // After Update (the stage runs after the update pass and its routines); before the
    // simulation in each physics step (physics runs at order 0).
    _frameStep = runtime.Loop().AddStep(
        FrameStage::Animation, 0, [this] { UpdateFrame(); }, "Animation");
    _physicsStep = runtime.Loop().AddStep(
        FrameStage::FixedStep, -100, [this] { UpdatePhysicsStep(); }, "AnimationPhysics");
}

AnimationSystem::~AnimationSystem()
{
    // Both steps capture `this`, so they must leave the loop before the object goes.
    _runtime.Loop().RemoveStep(_frameStep);
    _runtime.Loop().RemoveStep(_physicsStep);
}

// Creates the system on first use and hands it to the runtime, so callers need no setup.
AnimationSystem& AnimationSystem::Of(Runtime& runtime)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (AnimationSystem* system = runtime.GetSubsystem<AnimationSystem>())
        return *system;
    return runtime.AddSubsystem(std::make_unique<AnimationSystem>(runtime));
}

// Never creates the system and can return null, which suits callers that are shutting down.
AnimationSystem* AnimationSystem::Find(const Runtime& runtime)
{
    return runtime.GetSubsystem<AnimationSystem>();
}

std::shared_ptr<AnimationClip> AnimationSystem::LoadClip(const std::string& assetPath)
{
    // Keyed by the exact path text. The map holds its own reference, so a clip stays loaded after
    // its last player has gone.
    if (auto it = _clips.find(assetPath); it != _clips.end())
        return it->second;
    auto clip = AnimationClip::Load(_runtime.Assets(), assetPath);
    // Stored only once loading has succeeded: a load that throws leaves no entry, and the next
    // call tries again.
    _clips[assetPath] = clip;
    return clip;
}

std::shared_ptr<AnimatorController> AnimationSystem::LoadController(const std::string& assetPath)
{
    if (auto it = _controllers.find(assetPath); it != _controllers.end())
        return it->second;
    auto controller = AnimatorController::Load(_runtime.Assets(), assetPath);
    _controllers[assetPath] = controller;
    return controller;
}

void AnimationSystem::Register(Animator& animator)
{
    // Registering twice changes nothing; a second entry would advance the animator twice per
    // frame.
    if (std::find(_animators.begin(), _animators.end(), &animator) == _animators.end())
        _animators.push_back(&animator);
}

void AnimationSystem::Unregister(Animator& animator)
{
    std::erase(_animators, &animator);
}

void AnimationSystem::Register(Animation& player)
{
    if (std::find(_players.begin(), _players.end(), &player) == _players.end())
        _players.push_back(&player);
}

void AnimationSystem::Unregister(Animation& player)
{
    std::erase(_players, &player);
}

void AnimationSystem::Register(RigConstraint& constraint)
{
    if (std::find(_constraints.begin(), _constraints.end(), &constraint) == _constraints.end())
    {
        _constraints.push_back(&constraint);
        // Sorting waits for the next solve, so registering many constraints costs one sort rather
        // than one each.
        _constraintsSorted = false;
    }
}

void AnimationSystem::Unregister(RigConstraint& constraint)
{
    // Removal keeps the order of the rest, so the list needs no new sort.
    std::erase(_constraints, &constraint);
}

namespace
{
// Below this many animators a frame, sampling in jobs costs more than it saves.
constexpr size_t ParallelSamplingMinimum = 16;
} // namespace

void AnimationSystem::UpdateFrame()
{
    const Time& time = _runtime.GetTime();
    auto deltaFor = [&time](const Animator& animator) {
        return animator.GetUpdateMode() == AnimatorUpdateMode::UnscaledTime ? time.UnscaledDeltaTime()
                                                                            : time.DeltaTime();
    };
    // State machines first, on the main thread (they read parameters that gameplay set).
    _batch.clear();
    // Looped by index because a component registering during the loop can make the vector
    // reallocate.
    for (size_t i = 0; i < _animators.size(); ++i)
    {
        Animator* animator = _animators[i];
        if (animator->GetUpdateMode() == AnimatorUpdateMode::AnimatePhysics)
            continue;
        try
        {
            // An animator that returns false or throws stays out of the batch, so it is neither
            // sampled nor finished this frame.
            if (animator->BeginEvaluate(deltaFor(*animator)))
                _batch.push_back(animator);
        }
        catch (const std::exception& e)
        {
            Log::Error("[AnimationSystem] '{}' failed to animate: {}", animator->GetGameObject().GetName(), e.what());
        }
    }
    // Sampling touches only each animator's own buffers and the shared clips.
    JobSystem& jobs = _runtime.Jobs();
    if (_batch.size() >= ParallelSamplingMinimum && jobs.JobWorkerCount() > 0)
    {
        // The jobs read the batch's storage through this pointer, so _batch must not change until
        // Complete returns.
        Animator* const* batch = _batch.data();
        JobHandle sampling = jobs.ScheduleParallelFor(static_cast<int>(_batch.size()), 4,
                                                      [batch](int index) { batch[index]->SamplePose(); });
        jobs.ScheduleBatchedJobs();
        // The loop that applies the poses needs every sample finished, so the main thread waits
        // here.
        sampling.Complete();
    }
    else
        for (Animator* animator : _batch)
            animator->SamplePose();
    // Bones, root motion, IK and events back on the main thread.
    for (size_t i = 0; i < _batch.size(); ++i)
    {
        Animator* animator = _batch[i];
        try
        {
            // Passes the same delta that BeginEvaluate got, scaled or unscaled according to the
            // animator's mode.
            animator->EndEvaluate(deltaFor(*animator));
        }
        catch (const std::exception& e)
        {
            Log::Error("[AnimationSystem] '{}' failed to animate: {}", animator->GetGameObject().GetName(), e.what());
        }
    }
    _batch.clear();
    for (size_t i = 0; i < _players.size(); ++i)
    {
        Animation* player = _players[i];
        try
        {
            // These players have no update mode and always follow scaled time.
            player->Evaluate(time.DeltaTime());
        }
        catch (const std::exception& e)
        {
            Log::Error("[AnimationSystem] '{}' failed to animate: {}", player->GetGameObject().GetName(), e.what());
        }
    }
    // Comes last because constraints adjust bones that the animators and players have just
    // written.
    SolveConstraints();
}

void AnimationSystem::UpdatePhysicsStep()
{
    const Time& time = _runtime.GetTime();
    for (size_t i = 0; i < _animators.size(); ++i)
    {
        Animator* animator = _animators[i];
        if (animator->GetUpdateMode() != AnimatorUpdateMode::AnimatePhysics)
            continue;
        try
        {
            // Done whole on the main thread, without the batch. A frame may contain several
            // physics steps or none, hence the fixed delta.
            animator->Evaluate(time.FixedDeltaTime());
        }
        catch (const std::exception& e)
        {
            Log::Error("[AnimationSystem] '{}' failed to animate: {}", animator->GetGameObject().GetName(), e.what());
        }
    }
}

namespace
{
// Depth-first position of a transform: parents before children, siblings in order.
bool HierarchyBefore(const Transform* a, const Transform* b)
{
    std::vector<int> pathA;
    std::vector<int> pathB;
    for (const Transform* t = a; t != nullptr; t = t->GetParent())
        pathA.push_back(t->GetSiblingIndex());
    for (const Transform* t = b; t != nullptr; t = t->GetParent())
        pathB.push_back(t->GetSiblingIndex());
    // The indices were gathered from leaf to root; reversed, the root's index is compared first. A
    // parent at {0} sorts before its child at {0, 2}, since a prefix is smaller, and both come
    // before {1}.
    std::reverse(pathA.begin(), pathA.end());
    std::reverse(pathB.begin(), pathB.end());
    return pathA < pathB;
}
} // namespace

void AnimationSystem::SolveConstraints()
{
    if (!_constraintsSorted)
    {
        // Parents are solved first, since moving one carries its children along. The stable sort
        // keeps constraints on the same transform in registration order.
        std::stable_sort(_constraints.begin(), _constraints.end(),
                         [](RigConstraint* a, RigConstraint* b)
                         { return HierarchyBefore(&a->GetTransform(), &b->GetTransform()); });
        _constraintsSorted = true;
    }
    for (size_t i = 0; i < _constraints.size(); ++i)
    {
        RigConstraint* constraint = _constraints[i];
        float weight = constraint->EffectiveWeight();
        // A constraint without weight is skipped entirely, so it leaves the animated pose as it
        // is.
        if (weight <= 0.0f)
            continue;
        try
        {
            constraint->Solve(weight);
        }
        catch (const std::exception& e)
        {
            Log::Error("[AnimationSystem] constraint on '{}' failed: {}", constraint->GetGameObject().GetName(),
                       e.what());
        }
    }
}

} // namespace Engine
