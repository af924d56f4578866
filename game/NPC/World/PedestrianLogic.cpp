#include "NPC/World/PedestrianLogic.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "NPC/Splines/SplinePoint.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PedestrianLogic)

void PedestrianLogic::Serialize(Engine::Archive& archive)
{
    archive.Field("_actor", _actor);
    archive.Field("_imposter", _imposter);
    archive.Field("_splinePoint", _splinePoint);
}

void PedestrianLogic::ActivateRagdoll()
{
    if (SplinePoint* point = _splinePoint.Get())
        point->Deactivate();
    if (Engine::GameObject* imposter = _imposter.Get())
        imposter->SetActive(false);
    if (Velmora::Actors::Actor* actor = _actor.Get())
        actor->GetGameObject().SetActive(true);
}
