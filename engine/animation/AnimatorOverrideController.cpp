/*
 * Keeps a list of (original, replacement) clip pairs over a base controller and answers clip
 * lookups from it. The constructor fills the list, and afterwards Set changes only the replacement
 * half of a pair. ResolveClip finds a pair by pointer, while the calls that take a name scan the
 * same list by the original's name. A null replacement means that the original plays.
 */
#include "engine/animation/AnimatorOverrideController.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"

namespace Engine
{

AnimatorOverrideController::AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> controller)
{
    // Unwrapping keeps _base from being another override controller, so lookups go through one
    // list and not a chain. The pairs are copied, so later changes to either controller leave the
    // other's list alone.
    if (auto* over = dynamic_cast<AnimatorOverrideController*>(controller.get()))
    {
        _base = over->_base;
        _overrides = over->_overrides;
    }
    else
        _base = std::move(controller);
    if (_base)
    {
        _name = _base->Name();
        if (_overrides.empty())
            for (const auto& clip : _base->AnimationClips())
                _overrides.emplace_back(clip, nullptr);
    }
}

const AnimatorController* AnimatorOverrideController::Controller() const
{
    return _base ? _base->Controller() : nullptr;
}

std::shared_ptr<AnimationClip>
AnimatorOverrideController::ResolveClip(const std::shared_ptr<AnimationClip>& original) const
{
    // A clip outside the list comes back unchanged, as does one whose replacement is null.
    for (const auto& [from, to] : _overrides)
        if (from == original)
            return to ? to : original;
    return original;
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorOverrideController::AnimationClips() const
{
    // These are the base's own clips; replacements are not substituted here.
    return _base ? _base->AnimationClips() : std::vector<std::shared_ptr<AnimationClip>>{};
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::Get(const std::string& originalClipName) const
{
    for (const auto& [from, to] : _overrides)
        if (from->Name() == originalClipName)
            return to;
    return nullptr;
}

void AnimatorOverrideController::Set(const std::string& originalClipName, std::shared_ptr<AnimationClip> clip)
{
    for (auto& [from, to] : _overrides)
        if (from->Name() == originalClipName)
        {
            // Setting the clip that is already there skips Touch, so a repeated call does not
            // count as a change.
            if (to != clip)
            {
                to = std::move(clip);
                Touch();
            }
            return;
        }
    Log::Warning("[AnimatorOverrideController] '{}' has no clip named '{}'", _name, originalClipName);
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::GetEffectiveClip(const std::string& originalClipName) const
{
    for (const auto& [from, to] : _overrides)
        if (from->Name() == originalClipName)
            return to ? to : from;
    return nullptr;
}

std::vector<std::pair<std::shared_ptr<AnimationClip>, std::shared_ptr<AnimationClip>>>
AnimatorOverrideController::GetOverrides() const
{
    return _overrides;
}

int AnimatorOverrideController::OverridesCount() const
{
    return static_cast<int>(_overrides.size());
}

} // namespace Engine
