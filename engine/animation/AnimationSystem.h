#pragma once
// Drives the enabled Animators and rig constraints of a runtime: normal and unscaled-time
// animators in the frame loop's Animation stage (after Update), physics-mode animators in each
// physics step before the simulation, then the constraints in hierarchy order. Poses are sampled
// in jobs when many animators run; bones are written on the main thread. Caches loaded clips and
// controllers by asset path. Attached on first use (AnimationSystem::Of); main thread.

#include "engine/loop/FrameLoop.h"
#include "engine/runtime/Runtime.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine
{

class Animator;
class Animation;
class RigConstraint;
class AnimationClip;
class AnimatorController;

class AnimationSystem final : public IRuntimeSubsystem
{
public:
    explicit AnimationSystem(Runtime& runtime);
    ~AnimationSystem() override;

    static AnimationSystem& Of(Runtime& runtime);
    static AnimationSystem* Find(const Runtime& runtime);

    // Loaded once per path; throw SerializationError naming the file when missing or malformed.
    std::shared_ptr<AnimationClip> LoadClip(const std::string& assetPath);
    std::shared_ptr<AnimatorController> LoadController(const std::string& assetPath);

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    void Register(Animation& player);
    void Unregister(Animation& player);
    void Register(RigConstraint& constraint);
    void Unregister(RigConstraint& constraint);
    const std::vector<Animator*>& Animators() const { return _animators; }

    // The two passes, public for tests and benchmarks.
    void UpdateFrame();
    void UpdatePhysicsStep();
    void SolveConstraints();

private:
    Runtime& _runtime;
    std::vector<Animator*> _animators;
    std::vector<Animation*> _players;
    std::vector<RigConstraint*> _constraints;
    std::vector<Animator*> _batch; // animators sampled together this pass
    bool _constraintsSorted = true;
    std::unordered_map<std::string, std::shared_ptr<AnimationClip>> _clips;
    std::unordered_map<std::string, std::shared_ptr<AnimatorController>> _controllers;
    FrameStepHandle _frameStep;
    FrameStepHandle _physicsStep;
};

} // namespace Engine
