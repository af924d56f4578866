#pragma once
// What an Animator plays: an AnimatorController, or an AnimatorOverrideController that plays a
// controller with some of its clips replaced. Shared between animators; main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class AnimationClip;
class AnimatorController;

class RuntimeAnimatorController
{
public:
    virtual ~RuntimeAnimatorController() = default;

    virtual const std::string& Name() const = 0;
    // The state machine, layers and parameters (for an override: those of the controller it wraps).
    virtual const AnimatorController* Controller() const = 0;
    // The clip that plays where the controller names `original`.
    virtual std::shared_ptr<AnimationClip> ResolveClip(const std::shared_ptr<AnimationClip>& original) const = 0;
    // Every clip the controller's states use, before overrides, without duplicates.
    virtual std::vector<std::shared_ptr<AnimationClip>> AnimationClips() const = 0;
    // Grows whenever the clips it resolves to change, so animators bind again.
    uint64_t Version() const { return _version; }

protected:
    void Touch() { ++_version; }

private:
    uint64_t _version = 0;
};

} // namespace Engine
