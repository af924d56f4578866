#pragma once
// The box inside which pickups belong; one may be the scene's global area, taken by pickups without their own.
// Its box collider may stay switched off. Placed in the scene; pickups read it. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Engine
{
class BoxCollider;
class Scene;
} // namespace Engine

class RespawnArea final : public Engine::Behaviour
{
public:
    bool Contains(const Engine::Vector3& point) const;
    bool IsGlobal() const { return _initAsGlobalArea; }
    // The scene's global area (the last one loaded), or null.
    static RespawnArea* GlobalOf(const Engine::Scene& scene);

    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<Engine::BoxCollider> _box;
    bool _initAsGlobalArea = false;
};
