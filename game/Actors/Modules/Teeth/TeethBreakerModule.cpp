/*
 * Turns hits on the head into broken teeth. Start subscribes to the head's hit receiver, OnHit
 * drops weak impulses, BreakNearestTeeth picks one tooth by distance, and BreakTooth hides it and
 * throws out a loose copy. BreakAllTeeth reaches BreakTooth by its own way, with a range check
 * around the mouth and no impulse threshold. Whether a tooth is broken is recorded only by its
 * collider's object being switched off.
 */
#include "Actors/Modules/Teeth/TeethBreakerModule.h"
#include "Actors/Modules/Teeth/ToothBreaked.h"

#include "Actors/Modules/Ragdoll/HitReciever/RagdollHitReciever.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"

#include "Plugins/VelmoraBatcher/SkinsBatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(TeethBreakerModule)

void TeethBreakerModule::Construct(BodyReferencesModule& bodyReferences, Engine::DiContainer& container)
{
    _bodyReferences = &bodyReferences;
    _container = &container;
}

void TeethBreakerModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_teeth", _teeth);
    archive.Field("_breakDistance", _breakDistance);
    archive.Field("_breakImpulse", _breakImpulse);
    archive.Field("_toothImpulseMultiplier", _toothImpulseMultiplier);
    archive.Field("_spitForward", _spitForward);
    archive.Field("_spitForce", _spitForce);
    archive.Field("_toothPrefab", _toothPrefab);
    archive.Field("_breakTotalDistance", _breakTotalDistance);
    archive.Field("_maxLooseTeeth", _maxLooseTeeth);
}

void TeethBreakerModule::Start()
{
    // Squared once here so the hit tests can compare squared lengths without a root: the default
    // 0.05 becomes 0.0025 and 0.2 becomes 0.04. A distance changed later has no effect until this
    // runs again.
    _breakDistanceSqr = _breakDistance * _breakDistance;
    _breakTotalDistanceSqr = _breakTotalDistance * _breakTotalDistance;
    if (_bodyReferences != nullptr)
        if (RagdollHitReciever* head = _bodyReferences->HeadHitReciever())
            _hitConnection = head->OnHit.Subscribe([this](HitParams hit) { OnHit(hit); });
}

void TeethBreakerModule::OnDestroy()
{
    // The subscribed callback holds a bare pointer to this module, so it must not outlive it.
    _hitConnection.Reset();
}

bool TeethBreakerModule::IsWhole(const Tooth& tooth)
{
    // A tooth with no collider set counts as broken from the start, so both ways of breaking teeth
    // pass over it.
    return tooth.Collider && tooth.Collider->GetGameObject().ActiveSelf();
}

void TeethBreakerModule::OnHit(const HitParams& hit)
{
    if (Engine::Magnitude(hit.Impulse) >= _breakImpulse)
        BreakNearestTeeth(hit.Point, hit.Impulse);
}

void TeethBreakerModule::BreakNearestTeeth(const Engine::Vector3& point, const Engine::Vector3& impulse)
{
    Tooth* nearest = nullptr;
    float best = 0.0f;
    for (Tooth& tooth : _teeth)
    {
        if (!IsWhole(tooth))
            continue;
        // Measured to the middle of the collider's bounds, not to its surface. On a tie the
        // earlier tooth in the list is kept.
        float d = Engine::SqrMagnitude(tooth.Collider->GetBounds().center - point);
        if (nearest == nullptr || d < best)
        {
            nearest = &tooth;
            best = d;
        }
    }
    // Testing the winner is enough, since every other whole tooth is at least as far away. At the
    // default limit a tooth 0.04 away gives 0.0016 against 0.0025 and breaks, while one 0.06 away
    // gives 0.0036 and stays.
    if (nearest != nullptr && best <= _breakDistanceSqr)
        BreakTooth(*nearest, impulse);
}

void TeethBreakerModule::BreakTooth(Tooth& tooth, const Engine::Vector3& impulse)
{
    // The tooth is hidden before the steps that can fail, so it leaves the mouth even when no
    // loose copy can be made. It also has to be off before the merge below.
    if (tooth.Collider)
        tooth.Collider->GetGameObject().SetActive(false);
    if (tooth.MeshFilter)
        tooth.MeshFilter->GetGameObject().SetActive(false);
    // The merged mesh still holds the tooth: merge again without it.
    if (auto* batcher = GetGameObject().GetComponent<Velmora::Batcher::SkinsBatcher>())
        batcher->Remerge();
    if (_container == nullptr)
        return;
    Engine::GameObject* loose = _container->InstantiateTemplate(_toothPrefab);
    if (loose == nullptr)
    {
        Engine::Log::Error("[TeethBreakerModule] No loose tooth template '{}'", _toothPrefab);
        return;
    }
    auto* toothBreaked = loose->GetComponent<ToothBreaked>();
    if (toothBreaked == nullptr)
    {
        Engine::Log::Error("[TeethBreakerModule] The loose tooth template '{}' has no ToothBreaked", _toothPrefab);
        Engine::Object::Destroy(loose);
        return;
    }
    Engine::Vector3 at = tooth.SpawnPoint ? tooth.SpawnPoint->GetPosition() : GetTransform().GetPosition();
    loose->GetTransform().SetPositionAndRotation(at, Engine::Quaternions::Identity);
    if (Engine::Rigidbody* body = toothBreaked->Rigidbody())
    {
        // Only the direction of the hit is used: impulses of length 2 and 20 both push with the
        // multiplier's strength, 0.1 by default. The spit push is added on top.
        body->AddForce(Engine::Normalize(impulse) * _toothImpulseMultiplier, Engine::ForceMode::Impulse);
        if (_spitForward)
            body->AddForce(_spitForward->Forward() * _spitForce, Engine::ForceMode::Impulse);
    }
    std::shared_ptr<Engine::Material> material;
    if (tooth.MeshRenderer && tooth.MeshRenderer->SharedMaterial())
        material = std::make_shared<Engine::Material>(*tooth.MeshRenderer->SharedMaterial());
    toothBreaked->Initialize(tooth.MeshFilter ? tooth.MeshFilter->SharedMesh() : nullptr, std::move(material));
    // With a limit of 8 the ninth tooth pushes out the first; a limit of zero or less destroys the
    // one just added.
    _looseTeeth.emplace_back(loose);
    // Loose teeth are never collected by the game: the oldest beyond the limit go.
    while (static_cast<int>(_looseTeeth.size()) > std::max(_maxLooseTeeth, 0))
    {
        // A tooth already gone by other means yields null here, but its entry still counts towards
        // the limit until it is popped.
        if (Engine::GameObject* oldest = _looseTeeth.front().Get())
            Engine::Object::Destroy(oldest);
        _looseTeeth.pop_front();
    }
}

void TeethBreakerModule::BreakAllTeeth(const Engine::Vector3& point, const Engine::Vector3& impulse)
{
    Engine::Vector3 mouth = _spitForward ? _spitForward->GetPosition() : GetTransform().GetPosition();
    // A hit too far from the mouth breaks nothing; one exactly at the limit still counts.
    if (Engine::SqrMagnitude(point - mouth) > _breakTotalDistanceSqr)
        return;
    for (Tooth& tooth : _teeth)
        if (IsWhole(tooth))
            BreakTooth(tooth, impulse);
}

} // namespace Velmora::Actors
