/*
 * The trigger callbacks fill and empty two pairs of parallel lists, and Update turns their
 * contents into pushes. A body's distance at entry is stored once, and the amount by which it is
 * now closer sets the strength, so a body no nearer than at entry gets no push. Distances are
 * measured to the collider's bounds centre, while the direction is taken from the transform's
 * position. Update must drop destroyed bodies first, because its loops use the references without
 * a null check.
 */
#include "Player/PlayerLocal/BodyForceTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ArticulationBody.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(BodyForceTrigger)

namespace
{
// Returns -1 for a body that is not listed, which callers must test before erasing.
template <typename T> int IndexOfBody(const std::vector<Engine::Ref<T>>& list, const T* body)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Get() == body)
            return static_cast<int>(i);
    return -1;
}

// Erasing from both lists together keeps every later body matched to its own distance; the index
// must be valid.
template <typename T> void EraseBodyAt(std::vector<Engine::Ref<T>>& bodies, std::vector<float>& distances, int index)
{
    distances.erase(distances.begin() + index);
    bodies.erase(bodies.begin() + index);
}
} // namespace

void BodyForceTrigger::Awake()
{
    _collider = GetComponent<Engine::Collider>();
}

Engine::Vector3 BodyForceTrigger::ReferencePoint() const
{
    // The bounds are in world space already; transforming them again would move the point away from the
    // volume as soon as the trigger is not at the origin.
    const Engine::Collider* collider = _collider.Get();
    // Without a collider the transform's position serves as the reference point.
    return collider != nullptr ? collider->GetBounds().center : GetTransform().GetPosition();
}

void BodyForceTrigger::OnTriggerEnter(Engine::Collider& other)
{
    const Engine::Vector3 reference = ReferencePoint();
    const float distance = Engine::Distance(other.GetTransform().GetPosition(), reference);
    // A rigidbody takes precedence over an articulation body, and the exit callback looks in the
    // same order so that it searches the list the body was put in.
    if (Engine::Rigidbody* body = other.GetGameObject().GetComponent<Engine::Rigidbody>())
    {
        _dynamicRigidbodiesInTrigger.emplace_back(body);
        _collisionDistancesRigidbodies.push_back(distance);
    }
    else if (Engine::ArticulationBody* articulation = other.GetGameObject().GetComponent<Engine::ArticulationBody>())
    {
        _dynamicArticulationBodiesInTrigger.emplace_back(articulation);
        _collisionDistancesArticulationBodies.push_back(distance);
    }
}

void BodyForceTrigger::OnTriggerExit(Engine::Collider& other)
{
    if (Engine::Rigidbody* body = other.GetGameObject().GetComponent<Engine::Rigidbody>())
    {
        const int index = IndexOfBody(_dynamicRigidbodiesInTrigger, body);
        if (index >= 0)
            EraseBodyAt(_dynamicRigidbodiesInTrigger, _collisionDistancesRigidbodies, index);
    }
    else if (Engine::ArticulationBody* articulation = other.GetGameObject().GetComponent<Engine::ArticulationBody>())
    {
        const int index = IndexOfBody(_dynamicArticulationBodiesInTrigger, articulation);
        if (index >= 0)
            EraseBodyAt(_dynamicArticulationBodiesInTrigger, _collisionDistancesArticulationBodies, index);
    }
}

// A null rigidbody is allowed and skipped. A body erased while still inside gets no more pushes
// until it enters again, since only the enter callback adds to the lists.
void BodyForceTrigger::EraseSelected(Engine::Rigidbody* rigidbody,
                                     std::span<Engine::ArticulationBody* const> articulationBodies)
{
    if (rigidbody != nullptr)
    {
        const int index = IndexOfBody(_dynamicRigidbodiesInTrigger, rigidbody);
        if (index >= 0)
            EraseBodyAt(_dynamicRigidbodiesInTrigger, _collisionDistancesRigidbodies, index);
    }
    for (Engine::ArticulationBody* articulation : articulationBodies)
    {
        const int index = IndexOfBody(_dynamicArticulationBodiesInTrigger, articulation);
        if (index >= 0)
            EraseBodyAt(_dynamicArticulationBodiesInTrigger, _collisionDistancesArticulationBodies, index);
    }
}

void BodyForceTrigger::ForgetDestroyed()
{
    // A destroyed body sends no exit, so it would stay listed and be pushed through a dead reference.
    for (int i = static_cast<int>(_dynamicRigidbodiesInTrigger.size()) - 1; i >= 0; --i)
        if (_dynamicRigidbodiesInTrigger[i].Get() == nullptr)
            EraseBodyAt(_dynamicRigidbodiesInTrigger, _collisionDistancesRigidbodies, i);
    // Both loops run backwards because erasing shifts later entries down, and a forward index
    // would skip the one that moves into the gap.
    for (int i = static_cast<int>(_dynamicArticulationBodiesInTrigger.size()) - 1; i >= 0; --i)
        if (_dynamicArticulationBodiesInTrigger[i].Get() == nullptr)
            EraseBodyAt(_dynamicArticulationBodiesInTrigger, _collisionDistancesArticulationBodies, i);
}

Engine::Vector3 BodyForceTrigger::PushDirection(const Engine::Vector3& position) const
{
    const Engine::Vector3 centre = GetTransform().GetPosition();
    // The small fixed height keeps the vector from being zero, so a body right above or below the
    // centre is pushed straight up. At offsets of 0.3 and 0.4 the result is about (0.6, 0.02,
    // 0.8), almost level.
    return Engine::Normalize(Engine::Vector3(position.x - centre.x, 0.01f, position.z - centre.z));
}

void BodyForceTrigger::Update()
{
    ForgetDestroyed();
    const Engine::Vector3 reference = ReferencePoint();
    for (size_t i = 0; i < _dynamicRigidbodiesInTrigger.size(); ++i)
    {
        Engine::Rigidbody* body = _dynamicRigidbodiesInTrigger[i].Get();
        const Engine::Vector3 position = body->GetPosition();
        // A body that entered at 1.0 m and is now at 0.8 m has a depth of 0.2 / 0.4 = 0.5, which
        // gives 10 * 0.5 * 0.5 = 2.5 m/s this frame. Moving farther out than the entry distance
        // goes negative and clamps to no push.
        const float depth = Engine::Mathf::Clamp01(
            (_collisionDistancesRigidbodies[i] - Engine::Distance(position, reference)) / ForceDistance);
        // A velocity change ignores mass, so light and heavy bodies gain the same speed.
        body->AddForce(PushDirection(position) * (MaxForce * depth) * 0.5f, Engine::ForceMode::VelocityChange);
    }
    for (size_t i = 0; i < _dynamicArticulationBodiesInTrigger.size(); ++i)
    {
        Engine::ArticulationBody* body = _dynamicArticulationBodiesInTrigger[i].Get();
        const Engine::Vector3 position = body->GetTransform().GetPosition();
        // The depth follows the same formula as for rigidbodies, so both kinds are pushed equally
        // hard at equal depth.
        const float depth = Engine::Mathf::Clamp01(
            (_collisionDistancesArticulationBodies[i] - Engine::Distance(position, reference)) / ForceDistance);
        // Articulation bodies take plain forces only: a velocity change is their velocity set directly.
        body->SetVelocity(body->GetVelocity() + PushDirection(position) * (MaxForce * depth) * 0.5f);
    }
}
