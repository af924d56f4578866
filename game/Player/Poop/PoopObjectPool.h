#pragma once
// The bird's fixed sets of droppings, ground splats, blobs and splash effects, handed out in turn: each Get
// takes the head of its queue and puts it back at the tail, so an element still in use is handed out again.
// Decals stay the pool's own scene roots: a decal stuck to a body follows it without being parented to it
// (so it never takes its scale), and comes back to the pool, hidden, when that body is destroyed.
// Found through the pool registry. Main thread only.

#include "GameSystems/ObjectPoolMaster/IPool.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <deque>
#include <vector>

namespace Engine
{
class ParticleSystem;
class Transform;
} // namespace Engine
class PoopLogic;

class PoopObjectPool final : public Engine::Behaviour, public IPool
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void LateUpdate() override;

    PoopLogic* GetPoop();
    Engine::Transform* GetSplash();
    Engine::Transform* GetBlob();
    Engine::ParticleSystem* GetSplashFX();

    // From now on the decal keeps its present pose relative to target; null lets it stay where it is.
    void Stick(Engine::Transform& decal, Engine::Transform* target);
    // The body the decal follows, or null.
    Engine::Transform* StuckTo(const Engine::Transform& decal) const;

private:
    struct Follow
    {
        Engine::Ref<Engine::Transform> Decal;
        Engine::Ref<Engine::Transform> Target;
        Engine::Vector3 Offset{0.0f};
        Engine::Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    template <typename T> static T* Next(std::deque<Engine::Ref<T>>& queue);

    std::vector<Engine::Ref<PoopLogic>> _poops;
    std::vector<Engine::Ref<Engine::Transform>> _poopSplashes;
    std::vector<Engine::Ref<Engine::Transform>> _poopBlobs;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _poopSplashFX;
    std::deque<Engine::Ref<PoopLogic>> _poopQueue;
    std::deque<Engine::Ref<Engine::Transform>> _splashQueue;
    std::deque<Engine::Ref<Engine::Transform>> _blobQueue;
    std::deque<Engine::Ref<Engine::ParticleSystem>> _splashFXQueue;
    std::vector<Follow> _follows;
};
