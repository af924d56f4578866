/*
 * Adds the locomotion module, the walking mixer state and a ready-made walk to the common errand
 * base.
 */
#include "NPC/States/Errands/ErrandWalkStateBase.h"

#include "NPC/States/Errands/ErrandMoves.h"

#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

void ErrandWalkStateBase::ConstructBase(RagdollModule& ragdollModule,
                                        Velmora::Actors::LocomotionAnimatorModule& locomotion,
                                        ActorWorldPoints& worldPoints, ActorZoo& actorZoo)
{
    // Qualified because this class's own ConstructBase hides the base's.
    ErrandStateBase::ConstructBase(ragdollModule, worldPoints, actorZoo);
    _locomotion = &locomotion;
}

void ErrandWalkStateBase::Serialize(Engine::Archive& archive)
{
    archive.Field("_distanceError", _distanceError);
}

void ErrandWalkStateBase::OnStartState()
{
    ErrandMoves::BeginMixerState(*_ragdollModule, "walk");
}

// Hands back the routine without awaiting it; the calling state has to await it before it acts on
// the arrival.
Engine::Routine ErrandWalkStateBase::WalkTo(Engine::Transform& point)
{
    return ErrandMoves::WalkTo(*_locomotion, point, true, _distanceError);
}

} // namespace Velmora::Zoo::Actors
