#include "Weapons/NailGun/NailGunPickup.h"

#include "Weapons/NailGun/Nail.h"
#include "Weapons/NailGun/NailObjectPool.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(NailGunPickup)

void NailGunPickup::Serialize(Engine::Archive& archive)
{
    archive.Field("_shootingPoint", _shootingPoint);
    archive.Field("_objectPool", _objectPool);
    archive.Field("_shootForce", _shootForce);
}

void NailGunPickup::Shoot()
{
    NailObjectPool* pool = _objectPool.Get();
    Engine::Transform* point = _shootingPoint.Get();
    if (pool == nullptr || point == nullptr)
        return;
    if (Nail* nail = pool->GetNail())
        nail->SetupNail(*point, _shootForce);
}
