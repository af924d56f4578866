#pragma once
// The effects that gun hits and breaking objects leave in the world, in fixed rings handed out oldest first
// and never taken back: break effects per breakable type, hit decals (taser, laser gun and a default ring) and
// the generic hit effect. Decals stay the pool's own scene roots: one stuck to what it hit follows it without
// being parented to it (so it never takes its scale) and hides when that object goes. Found through the pool
// registry. Main thread only.

#include "GameSystems/ObjectPoolMaster/IPool.h"
#include "GeneralTools/ScriptableEnum/BreakableType.h"
#include "Weapons/Pools/Ring.h"
#include "Weapons/WeaponType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <map>
#include <string>
#include <vector>

namespace Engine
{
class ParticleSystem;
class Transform;
} // namespace Engine

class ScriptableEnumList;

class VFXObjectPool final : public Engine::Behaviour, public IPool
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void LateUpdate() override;

    // The next break effect of a breakable type (named as the breakable types' list names it); null, logged,
    // for a type without a ring.
    Engine::ParticleSystem* GetBreakableVFX(const std::string& breakableType);
    // The same by the breakable's own kind, whose value the ring's name was resolved to when the pool was read.
    Engine::ParticleSystem* GetBreakableVFX(const BreakableType& breakableType);
    // Taser and laser gun have rings of their own; every other kind, None too, takes the default ring.
    Engine::ParticleSystem* GetHitDecal(WeaponType weaponType);
    Engine::ParticleSystem* GetHitEffect();

    // Authoring: refills the break effects per breakable type from the particle effects below the pool (inactive
    // ones too): under each type of the list, in list order, every effect whose object name contains the type's
    // name, so an effect may go under two types. The rings are built from it the next time the pool is created.
    void TryPopulateBreakableVFX();
    void TryPopulateBreakableVFX(const ScriptableEnumList& breakableTypes);
    const std::map<std::string, std::vector<Engine::Ref<Engine::ParticleSystem>>>& BreakableVFXPool() const
    {
        return _breakableVFXPool;
    }

    // From now on the decal keeps its present pose relative to target; null lets it stay where it is.
    void Stick(Engine::Transform& decal, Engine::Transform* target);
    Engine::Transform* StuckTo(const Engine::Transform& decal) const;

private:
    using Effects = Ring<Engine::ParticleSystem>;
    struct Follow
    {
        Engine::Ref<Engine::Transform> Decal;
        Engine::Ref<Engine::Transform> Target;
        Engine::Vector3 Offset{0.0f};
        Engine::Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    Effects MakeRing(const std::vector<Engine::Ref<Engine::ParticleSystem>>& effects);
    Engine::ParticleSystem* Next(Effects& ring, const char* name);

    std::map<std::string, std::vector<Engine::Ref<Engine::ParticleSystem>>> _breakableVFXPool;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _defaultGunHitDecals;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _taserGunHitDecals;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _laserGunHitDecals;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _hitEffect;

    std::map<std::string, Effects> _breakableVFXQueueDict;
    // The value of each ring's breakable type name in the breakable types' list.
    std::map<std::string, int> _breakableTypeValues;
    Effects _defaultGunHitDecalsQueue;
    Effects _taserGunHitDecalsQueue;
    Effects _laserGunHitDecalsQueue;
    Effects _hitEffectQueue;
    std::vector<Follow> _follows;
};
