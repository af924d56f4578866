#pragma once
// Drives a skinned mesh's blend shapes from ordinary transforms: each target's driver object is moved and
// scaled by animation, and its local position and scale components become the weights of named blend
// shapes (magnitude clamped to 1, times Weight, on the 0 to 100 scale). Runs in the frame update, or late in
// the frame after animation when `_inLateUpdate`. A scene component; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine
{
class SkinnedMeshRenderer;
class Transform;
} // namespace Engine

class BlendshapeAnimator;

// One driver and the blend-shape names its six components drive; an empty or unknown name drives nothing.
struct BlendshapeTarget
{
    Engine::Ref<Engine::Transform> _target;
    bool _inversePosition = false;
    // A driver at scale 1 means weight 0.
    bool _inverseScale = true;
    std::string _positionX, _positionY, _positionZ;
    std::string _scaleX, _scaleY, _scaleZ;

    void Serialize(Engine::Archive& archive);
    void UpdateBlendshapes(BlendshapeAnimator& blendshapeAnimator) const;
    static void TryUpdateBlendshape(BlendshapeAnimator& blendshapeAnimator, const std::string& name, float value,
                                    bool inverse);
};

class BlendshapeAnimator final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Update() override;
    void LateUpdate() override;

    float Weight() const { return _weight; }
    void SetWeight(float weight) { _weight = weight; }

    // Builds the name table from the renderer's mesh once it has one.
    void TryInitializeDict();
    // -1 for an absent or unknown name.
    int GetBlendshapeID(const std::string& name) const;
    // `value` on the 0 to 1 scale.
    void SetBlendShape(const std::string& name, float value);
    float GetBlendShape(const std::string& name) const;

    // Name to index over a mesh's blend-shape names; a repeated name keeps its first index and is logged.
    static std::map<std::string, int> BuildNameTable(std::span<const std::string> names, const std::string& owner);

    void SetRenderer(Engine::SkinnedMeshRenderer* renderer) { _renderer = renderer; }
    std::vector<BlendshapeTarget>& Targets() { return _blendshapes; }

private:
    void Animate();

    bool _inLateUpdate = false;
    Engine::Ref<Engine::SkinnedMeshRenderer> _renderer;
    std::vector<BlendshapeTarget> _blendshapes;
    std::optional<std::map<std::string, int>> _blendshapeIDs;
    float _weight = 1.0f;
};
