/*
 * Stores the body references by name and does no lookup of its own, so what the getters return is
 * what was serialized or assigned.
 */
#include "Actors/Modules/Scripts/BodyReferencesModule.h"

#include "Actors/Modules/Ragdoll/HitReciever/RagdollHitReciever.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/SpeedometerSystem/Speedometer.h"
#include "GrabSystem/Pickup.h"
#include "Plugins/ColorCulling/ColorCullingOcclude.h"
#include "Sockets/Sockets/SocketBase.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(BodyReferencesModule)

void BodyReferencesModule::Serialize(Engine::Archive& archive)
{
    // Each key repeats its member's spelling, "Reciever" and "_handgunTransform" included; data
    // saved under a key has to be converted if that key changes.
    archive.Field("IsMale", IsMale);
    archive.Field("_rigidbody", _rigidbody);
    archive.Field("_speedometer", _speedometer);
    archive.Field("_colorCullingOcclude", _colorCullingOcclude);
    archive.Field("_distanceCheckAgent", _distanceCheckAgent);
    archive.Field("_skinRenderers", _skinRenderers);
    archive.Field("_leftEyeTransform", _leftEyeTransform);
    archive.Field("_rightEyeTransform", _rightEyeTransform);
    archive.Field("_headHitReciever", _headHitReciever);
    archive.Field("_bodyHitReciever", _bodyHitReciever);
    archive.Field("_imposterHitReciever", _imposterHitReciever);
    archive.Field("_pickups", _pickups);
    archive.Field("_jawTransform", _jawTransform);
    archive.Field("_rifleTransform", _rifleTransform);
    archive.Field("_handgunTransform", _handgunTransform);
    // The list is taken as stored, with no search of the hierarchy: a socket added to the body has
    // to be added here too before Sockets() shows it.
    archive.Field("_sockets", _sockets);
}

} // namespace Velmora::Actors
