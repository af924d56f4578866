/*
 * Tells the paws' anti-stuck components whether their paw is in front of the body. Each frame it
 * clears both flags, then sets the flag again for each detector found around the cast point, so a
 * flag reflects the current frame alone. A detector leads to its paw through its own reference,
 * which must name one of the two paws held here, or the flag set on it would not be cleared by
 * this component.
 */
#include "Player/PlayerLocal/InFrontHandChecker.h"

#include "Player/PlayerLocal/HandControllerEventDetector.h"
#include "Player/PlayerLocal/PawAntiStuck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(InFrontHandChecker)

void InFrontHandChecker::Serialize(Engine::Archive& archive)
{
    archive.Field("_leftPawAntiStuck", _leftPawAntiStuck);
    archive.Field("_rightPawAntiStuck", _rightPawAntiStuck);
    archive.Field("_handPhysicsMask", _handPhysicsMask);
    archive.Field("_sphereCastPoint", _sphereCastPoint);
}

void InFrontHandChecker::Update()
{
    SphereCastCheck();
}

void InFrontHandChecker::SphereCastCheck()
{
    const Engine::Transform* point = _sphereCastPoint.Get();
    if (point == nullptr)
        return;
    // The sweep has length 0, so just the 0.05 sphere around the point is tested and the direction
    // has no influence.
    const std::vector<Engine::RaycastHit> hits = Engine::Physics::SphereCastAll(
        *this, point->GetPosition(), 0.05f, GetTransform().Up(), 0.0f, {_handPhysicsMask});
    // Clearing comes before the early return below; otherwise a paw that has left would stay
    // flagged.
    for (const Engine::Ref<PawAntiStuck>& paw : {_leftPawAntiStuck, _rightPawAntiStuck})
        if (PawAntiStuck* p = paw.Get())
            p->IsHandInFront = false;
    if (hits.empty())
    {
        // Forgetting the name lets the same paw be logged again when it comes back.
        _loggedHit.clear();
        return;
    }
    const Engine::Transform* first = hits.front().GetTransform();
    const std::string firstName = first != nullptr ? first->GetGameObject().GetName() : std::string();
    // A paw resting in front would otherwise write two lines every frame.
    const bool log = firstName != _loggedHit;
    if (log)
    {
        Engine::Log::Info("IIIIIIIIIIIIIIII{}", firstName);
        _loggedHit = firstName;
    }
    for (const Engine::RaycastHit& hit : hits)
    {
        const Engine::Transform* struck = hit.GetTransform();
        const HandControllerEventDetector* detector =
            struck != nullptr ? struck->GetGameObject().GetComponent<HandControllerEventDetector>() : nullptr;
        if (detector == nullptr)
            continue;
        if (log)
            Engine::Log::Info("$$$$$$$$$$$$$$$");
        // The flag is set for each detector hit, whether or not this frame logs.
        if (PawAntiStuck* paw = detector->PawAntiStuck.Get())
            paw->IsHandInFront = true;
    }
}
