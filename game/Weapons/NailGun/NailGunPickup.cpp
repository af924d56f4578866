/*
 * Fires pooled nails from a held item, with Use and the optional launch button both ending in
 * Shoot. The button is listened to only while the component is enabled, whereas Use does not
 * depend on that subscription. Unlike a trigger press on NailGun, no latch is kept here, so each
 * call to Use asks for a nail.
 */
#include "Weapons/NailGun/NailGunPickup.h"

#include "Sockets/PhysicController/ButtonAngular.h"
#include "Weapons/NailGun/Nail.h"
#include "Weapons/NailGun/NailObjectPool.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(NailGunPickup)

void NailGunPickup::Serialize(Engine::Archive& archive)
{
    archive.Field("_launchButton", _launchButton);
    archive.Field("_shootingPoint", _shootingPoint);
    archive.Field("_objectPool", _objectPool);
    archive.Field("_shootForce", _shootForce);
}

void NailGunPickup::OnEnable()
{
    if (ButtonAngular* button = _launchButton.Get())
        _buttonConnection =
            button->OnStateChanged.Subscribe([this](PhysicController& controller, int state, float linear,
                                                    float angular) { Activate(controller, state, linear, angular); });
}

void NailGunPickup::OnDisable()
{
    _buttonConnection.Reset();
}

void NailGunPickup::Activate(PhysicController& /*physicController*/, int stateIndex, float /*linearForce*/,
                             float /*angularForce*/)
{
    if (stateIndex == 1)
        Shoot();
}

void NailGunPickup::Shoot()
{
    NailObjectPool* pool = _objectPool.Get();
    Engine::Transform* point = _shootingPoint.Get();
    // Both are checked before GetNail, so an incomplete setup does not advance the ring.
    if (pool == nullptr || point == nullptr)
        return;
    if (Nail* nail = pool->GetNail())
        nail->SetupNail(*point, _shootForce);
}
