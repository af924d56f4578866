#pragma once
// Makes the physics ignore every pair of one of "my" colliders and one of the colliders to ignore, once at
// start; optionally it fills both lists itself: its object's own colliders against everything else under
// an ancestor. Also offers fills of the ignore list from an overlap around the object and a switch for a
// growing set of colliders added at run time; nothing calls those. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <span>
#include <string>
#include <vector>

namespace Engine
{
class Collider;
class Transform;
} // namespace Engine

namespace Velmora::VR::Locomotion
{

class CollisionExcluder final : public Engine::Behaviour
{
public:
    void Start() override;
    void Serialize(Engine::Archive& archive) override;

    void GetParent();
    // A negative radius takes the mean edge of the first renderer's bounds on or under the object.
    void DetectColliders(const std::string& layerName, float sphereRadius);
    void DetectCollidersBoxColliders(const std::string& layerName);
    void UpdateDynamicCollidersIgnore(std::span<Engine::Collider* const> colliders, bool ignore);
    // Ignored when `state` is true, restored when false.
    void UpdateDynamicCollidersCollision(bool state);

    const std::vector<Engine::Ref<Engine::Collider>>& CollidersForIgnore() const { return _collidersForIgnore; }
    const std::vector<Engine::Ref<Engine::Collider>>& MyColliders() const { return _myColliders; }

private:
    int LayerMaskOf(const std::string& layerName) const;

    std::vector<Engine::Ref<Engine::Collider>> _collidersForIgnore;
    std::vector<Engine::Ref<Engine::Collider>> _myColliders;
    bool _isAutoSelfSeparation = false;
    int _parentDepth = 0;
    Engine::Ref<Engine::Transform> _parent;
    std::vector<Engine::Ref<Engine::Collider>> _dynamicIgnoreColliders;
};

} // namespace Velmora::VR::Locomotion
