#include "Police/Drones/DroneReferences.h"

#include "GameSystems/QueriedEventSystem/QESReceiver.h"
#include "Player/HitReciever/HitRecieverBase.h"
#include "Player/PlayerLocal/PIDRepeater.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(DroneReferences)

void DroneReferences::Serialize(Engine::Archive& archive)
{
    archive.Field("droneType", _droneType);
    archive.Field("_rb", _rb);
    archive.Field("_pidRepeater", _pidRepeater);
    archive.Field("_hitReciever", _hitReciever);
    archive.Field("_qesReceiver", _qesReceiver);
    archive.Field("_smokeVFX", _smokeVFX);
    archive.Field("_meshFilter", _meshFilter);
}
