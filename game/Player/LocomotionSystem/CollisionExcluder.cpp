/*
 * Switches off collisions between two lists of colliders, taken from scene data and, if asked,
 * extended from the hierarchy. Start settles the lists and then passes their pairs to the physics.
 * The Detect methods only replace the ignore list and leave the physics untouched. Colliders added
 * at run time go into a separate set, which is paired with the same own colliders and can be
 * switched both ways.
 */
#include "Player/LocomotionSystem/CollisionExcluder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/components/Renderer.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

using Velmora::VR::Locomotion::CollisionExcluder;
BIRDTOWN_REGISTER_COMPONENT(CollisionExcluder)

namespace Velmora::VR::Locomotion
{

void CollisionExcluder::Serialize(Engine::Archive& archive)
{
    archive.Field("_collidersForIgnore", _collidersForIgnore);
    archive.Field("_myColliders", _myColliders);
    archive.Field("_isAutoSelfSeparation", _isAutoSelfSeparation);
    archive.Field("_parentDepth", _parentDepth);
}

// Climbs _parentDepth levels and stops early at the top of the scene: a depth of 0 gives the
// object itself, and a depth of 3 under two ancestors gives the topmost one.
void CollisionExcluder::GetParent()
{
    Engine::Transform* parent = &GetTransform();
    for (int i = 0; i < _parentDepth && parent->GetParent() != nullptr; ++i)
        parent = parent->GetParent();
    _parent = parent;
}

void CollisionExcluder::Start()
{
    GetParent();
    if (_isAutoSelfSeparation)
    {
        // Found colliders are appended, so entries set in scene data stay in both lists.
        for (Engine::Collider* own : GetGameObject().GetComponents<Engine::Collider>())
            _myColliders.emplace_back(own);
        if (const Engine::Transform* parent = _parent.Get())
            for (Engine::Collider* collider : parent->GetGameObject().GetComponentsInChildren<Engine::Collider>(false))
                _collidersForIgnore.emplace_back(collider);
        // The object's own colliders also lie under the ancestor, so they are taken out here;
        // otherwise a collider would be paired with itself.
        for (const Engine::Ref<Engine::Collider>& mine : _myColliders)
        {
            auto it = std::find(_collidersForIgnore.begin(), _collidersForIgnore.end(), mine);
            if (it != _collidersForIgnore.end())
                _collidersForIgnore.erase(it);
        }
    }
    for (const Engine::Ref<Engine::Collider>& other : _collidersForIgnore)
        for (const Engine::Ref<Engine::Collider>& mine : _myColliders)
            if (other.Get() != nullptr && mine.Get() != nullptr)
                Engine::Physics::IgnoreCollision(*other.Get(), *mine.Get());
}

// Turns a layer name into a one-bit mask, so layer 8 gives 256. An unknown name gives 0, which
// also avoids a shift by a negative number.
int CollisionExcluder::LayerMaskOf(const std::string& layerName) const
{
    const int layer = Engine::LayerMask::NameToLayer(*this, layerName);
    return layer >= 0 ? 1 << layer : 0;
}

void CollisionExcluder::DetectColliders(const std::string& layerName, float sphereRadius)
{
    if (sphereRadius < 0.0f)
    {
        const Engine::Renderer* renderer = GetGameObject().GetComponentInChildren<Engine::Renderer>();
        // Extents are half sizes, hence the doubling: extents of (0.1, 0.2, 0.3) give edges of
        // 0.2, 0.4 and 0.6 and a radius of 0.4. Without a renderer the radius is 0.
        const Engine::Vector3 size = renderer != nullptr ? renderer->GetBounds().extents * 2.0f : Engine::Vector3(0.0f);
        sphereRadius = (size.x + size.y + size.z) / 3.0f;
    }
    _collidersForIgnore.clear();
    for (Engine::Collider* collider :
         Engine::Physics::OverlapSphere(*this, GetTransform().GetPosition(), sphereRadius, {LayerMaskOf(layerName)}))
        _collidersForIgnore.emplace_back(collider);
}

void CollisionExcluder::DetectCollidersBoxColliders(const std::string& layerName)
{
    Engine::Bounds bounds{GetTransform().GetPosition(), Engine::Vector3(0.0f)};
    for (const Engine::BoxCollider* box : GetGameObject().GetComponentsInChildren<Engine::BoxCollider>(false))
        bounds.Encapsulate(box->GetBounds());
    _collidersForIgnore.clear();
    for (Engine::Collider* collider :
         Engine::Physics::OverlapBox(*this, GetTransform().GetPosition(), bounds.extents, GetTransform().GetRotation(),
                                     {LayerMaskOf(layerName)}))
        _collidersForIgnore.emplace_back(collider);
}

// Adds the non-null colliders to the remembered set, skipping duplicates, then applies the flag to
// the whole set and not just to those passed in. Adding A with true and later B with false
// therefore restores collisions for A as well. Nothing is taken out of the set.
void CollisionExcluder::UpdateDynamicCollidersIgnore(std::span<Engine::Collider* const> colliders, bool ignore)
{
    for (Engine::Collider* collider : colliders)
    {
        if (collider == nullptr)
            continue;
        const Engine::Ref<Engine::Collider> ref = collider;
        if (std::find(_dynamicIgnoreColliders.begin(), _dynamicIgnoreColliders.end(), ref) ==
            _dynamicIgnoreColliders.end())
            _dynamicIgnoreColliders.push_back(ref);
    }
    UpdateDynamicCollidersCollision(ignore);
}

void CollisionExcluder::UpdateDynamicCollidersCollision(bool state)
{
    for (const Engine::Ref<Engine::Collider>& dynamic : _dynamicIgnoreColliders)
        for (const Engine::Ref<Engine::Collider>& mine : _myColliders)
            if (dynamic.Get() != nullptr && mine.Get() != nullptr)
                Engine::Physics::IgnoreCollision(*dynamic.Get(), *mine.Get(), state);
}

} // namespace Velmora::VR::Locomotion
