#pragma once
// An actor's character and type, read by the reaction rules. A randomised personality draws a new
// character at initialisation and on every spawn; the type never changes. Main thread only.

#include "Actors/Modules/Personality/ActorCharacter.h"
#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "GameSystems/EventSystem/ActorType.h"

namespace Velmora::Zoo::Actors
{

class ActorPersonality final : public Velmora::Actors::ActorModuleOf<ActorPersonality>
{
public:
    void InitializeModule() override { SetupPersonality(); }
    void Serialize(Engine::Archive& archive) override;

    void SetupPersonality();
    void SetCharacter(ActorCharacter character) { _actorCharacter = character; }

    Velmora::Zoo::Actors::ActorCharacter ActorCharacter() const { return _actorCharacter; }
    ::ActorType ActorType() const { return _actorType; }

private:
    bool _isRandomized = false;
    Velmora::Zoo::Actors::ActorCharacter _actorCharacter = ActorCharacter::Coward;
    ::ActorType _actorType = ::ActorType::Pedestrian;
};

} // namespace Velmora::Zoo::Actors
