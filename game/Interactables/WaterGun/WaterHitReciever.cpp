/*
 * Relays each reported water strike, with its four values unchanged, through a single event.
 */
#include "Interactables/WaterGun/WaterHitReciever.h"

BIRDTOWN_REGISTER_COMPONENT(WaterHitReciever)

void WaterHitReciever::RecieveWater(Engine::Rigidbody* rigidbody, const Engine::Vector3& point,
                                    const Engine::Vector3& direction, float force)
{
    OnHit.Invoke(rigidbody, point, direction, force);
}
