#pragma once
// A tutorial guide: while enabled it flies straight at its target, speeding up from rest at 10 m/s² to its top
// speed, and stops on the target. Scene component; main thread only.

#include "GeneralTools/PersistentUpdater/UpdateHandle.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>

class PersistentUpdateService;

class MoveTowardsScript final : public Engine::Behaviour
{
public:
    static constexpr float Acceleration = 10.0f;

    void Construct(PersistentUpdateService* persistentUpdateService);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    // One frame of the guide (public so tests step it).
    void MoveTowards(float deltaTime);
    float Speed() const { return _speed; }

private:
    Engine::Ref<Engine::Transform> _target;
    float _targetSpeed = 10.0f;
    float _speed = 0.0f;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
    bool _registered = false;
};
