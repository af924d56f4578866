/*
 * Loads a drone's shared parts and does the two jobs its states have in common: colouring the face
 * and speaking a line at the body. The face material is fetched once in Awake and reused for each
 * colour change.
 */
#include "Police/Drones/DroneReferences.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"
#include "GameSystems/QueriedEventSystem/QESReceiver.h"
#include "Player/HitReciever/HitRecieverBase.h"
#include "Player/PlayerLocal/PIDRepeater.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/render/components/Renderer.h"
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
    archive.Field("_droneActor", _droneActor);
    archive.Field("_droneFace", _droneFace);
    archive.Field("_calmFaceColor", _calmFaceColor);
    archive.Field("_aggroFaceColor", _aggroFaceColor);
    archive.Field("_deadFaceColor", _deadFaceColor);
}

int DroneReferences::BaseColorID()
{
    // Looked up on the first call and then shared by all drones.
    static const int id = Engine::Shader::PropertyToID("_BaseColor");
    return id;
}

void DroneReferences::Awake()
{
    if (Engine::Renderer* face = _droneFace.Get())
        _droneFaceMat = face->GetMaterial();
}

// A call before Awake changes nothing, since the material is not there yet. The renderer is
// checked too, because the shared pointer can keep the material alive after the face has gone.
void DroneReferences::SetDroneFaceColor(const Engine::Color& color)
{
    if (_droneFace && _droneFaceMat)
        _droneFaceMat->SetColor(BaseColorID(), color);
}

void DroneReferences::PlayVoiceline(ActorVoicelineManager* voicelines, VoicelineType line) const
{
    const Engine::Rigidbody* body = _rb.Get();
    // The null checks must stay ahead of the distance test, which reads the body's position
    // through the pointer.
    if (voicelines == nullptr || body == nullptr || !voicelines->IsCloseEnough(body->GetPosition()))
        return;
    voicelines->PlayOnPosition(body->GetPosition(), line, voicelines->DroneVoiceId());
}
