/*
 * Lowers the solver cost of the linked body in Awake and passes collisions on through an event; an
 * unset _rb skips only the solver setup.
 */
#include "Actors/Modules/Collision/CollisionModule.h"

#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(CollisionModule)

void CollisionModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_rb", _rb);
}

void CollisionModule::Awake()
{
    if (_rb)
    {
        _rb->SetSolverIterations(1);
        _rb->SetSolverVelocityIterations(1);
    }
}

void CollisionModule::OnCollisionEnter(const Engine::Collision& collision)
{
    OnCollisionEnterAction.Invoke(collision);
}

} // namespace Velmora::Actors
