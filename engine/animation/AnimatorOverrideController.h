#pragma once
// Plays another controller's state machine with clips replaced by the name of the clip they
// replace. Overrides can change at run time; animators using it bind the new clips on their
// next evaluation. Main thread only.

#include "engine/animation/RuntimeAnimatorController.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine
{

class AnimatorOverrideController final : public RuntimeAnimatorController
{
public:
    // Over `controller`; when that is itself an override controller, it plays the same base
    // controller and starts with a copy of its overrides.
    explicit AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> controller);

    const std::string& Name() const override { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const AnimatorController* Controller() const override;
    std::shared_ptr<AnimationClip> ResolveClip(const std::shared_ptr<AnimationClip>& original) const override;
    std::vector<std::shared_ptr<AnimationClip>> AnimationClips() const override;

    const std::shared_ptr<RuntimeAnimatorController>& RuntimeController() const { return _base; }

    // The override of the clip named `originalClipName`, or null when none is set.
    std::shared_ptr<AnimationClip> Get(const std::string& originalClipName) const;
    // Null clears the override, so the controller's own clip plays. Unknown names are ignored with a
    // log line.
    void Set(const std::string& originalClipName, std::shared_ptr<AnimationClip> clip);
    // The clip that plays for `originalClipName`: the override, else the controller's own; null
    // when the controller has no clip of that name.
    std::shared_ptr<AnimationClip> GetEffectiveClip(const std::string& originalClipName) const;
    // (original, override) for every clip of the controller; override null when not set.
    std::vector<std::pair<std::shared_ptr<AnimationClip>, std::shared_ptr<AnimationClip>>> GetOverrides() const;
    int OverridesCount() const;

private:
    std::shared_ptr<RuntimeAnimatorController> _base; // an AnimatorController
    std::string _name;
    std::vector<std::pair<std::shared_ptr<AnimationClip>, std::shared_ptr<AnimationClip>>> _overrides;
};

} // namespace Engine
