/*
 * Loads the tank's part references from serialized data; the getters hand out raw pointers that
 * can be null, so callers test them before use.
 */
#include "Police/Tank/TankReferencesModule.h"

#include "GameSystems/QueriedEventSystem/QESReceiver.h"
#include "Player/HitReciever/HitRecieverBase.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(TankReferencesModule)

void TankReferencesModule::Serialize(Engine::Archive& archive)
{
    // These strings are the keys of the stored data, so renaming one cuts the field off from
    // values saved under the old name.
    archive.Field("_rigidbody", _rigidbody);
    archive.Field("_hitReciever", _hitReciever);
    archive.Field("_qesReceiver", _qesReceiver);
    archive.Field("_meshFilters", _meshFilters);
    archive.Field("_smokeVFX", _smokeVFX);
}
