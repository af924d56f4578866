#pragma once
// One tear drop: falls under gravity from where it was released, feeds its speed to its materials and
// dissolves a few seconds after it was readied, then switches itself off for reuse. The values go to the
// shared materials, so drops sharing a material share them. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

namespace Engine
{
class Collider;
class MeshRenderer;
class Rigidbody;
} // namespace Engine

class Tear final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

    Engine::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }
    float DissolveDelay() const { return _dissolveDelay; }
    void SetDissolveDelay(float seconds) { _dissolveDelay = seconds; }
    float DissolveDuration() const { return _dissolveDuration; }
    void SetDissolveDuration(float seconds) { _dissolveDuration = seconds; }
    float Seed() const { return _seed; }
    void SetSeed(float seed) { _seed = seed; }
    bool IsDissolving() const { return _isDissolving; }

    // Readies the drop for a new fall from any state and switches it on.
    void Prepare();
    // Starts a dissolve of `time` seconds unless one runs.
    void Dissolve(float time);

private:
    Engine::Routine DissolveRoutine(float time);
    void SetDissolveValue(float value);

    Engine::Ref<Engine::Rigidbody> _rigidbody;
    float _dissolveDelay = 7.0f;
    float _dissolveDuration = 0.5f;
    std::vector<Engine::Ref<Engine::MeshRenderer>> _meshRenderers;
    Engine::Ref<Engine::Collider> _collider;
    float _seed = 0.0f;
    bool _isDissolving = false;
    float _dissolveTime = 0.0f;
    Engine::RoutineHandle _dissolveRoutine;
};
