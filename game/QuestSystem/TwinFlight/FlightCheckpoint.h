#pragma once
// A stand-alone checkpoint: once activated it waits for the bird's agent in its area, then marks itself completed,
// tells its listeners and deactivates (its effect fades out). Scene component; main thread only.

#include "GeneralTools/ScriptableEnum/CheckAgentType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;

namespace Engine
{
class ParticleSystem;
}

class FlightCheckpoint final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    void Init(DistanceCheckSystem& distanceCheckSystem);
    void Activate();
    void Complete();
    void Deactivate();

    bool IsCompleted = false;
    Engine::Event<> OnCheckpointCompleted;

private:
    void OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area);

    Engine::Ref<DistanceCheckArea> _distanceCheckArea;
    CheckAgentType _playerType;
    Engine::Ref<Engine::ParticleSystem> _fx;
    DistanceCheckSystem* _distanceCheckSystem = nullptr;
    Engine::ScopedConnection _entryConnection;
};
