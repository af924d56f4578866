/*
 * Prepares rings of particle effects from authored lists, hands them out in turn, and keeps stuck
 * decals in place on what they hit. Reading the scene data also resolves each breakable type name
 * to its number, which lets a request by number find the ring kept under the name. Awake builds
 * the rings, so requests must come after it. Effects are returned as they are: the caller places,
 * wakes and plays them, and may then call Stick, after which LateUpdate moves the decal each time
 * it runs.
 */
#include "Weapons/Pools/VFXObjectPool.h"

#include "GeneralTools/ScriptableEnum/ScriptableEnumList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <optional>

BIRDTOWN_REGISTER_COMPONENT(VFXObjectPool)

void VFXObjectPool::Serialize(Engine::Archive& archive)
{
    archive.Field("_breakableVFXPool", _breakableVFXPool);
    archive.Field("_defaultGunHitDecals", _defaultGunHitDecals);
    archive.Field("_taserGunHitDecals", _taserGunHitDecals);
    archive.Field("_laserGunHitDecals", _laserGunHitDecals);
    archive.Field("_hitEffect", _hitEffect);
    // The numbers are not archived; they are looked up again whenever a filled pool is read. If
    // the list cannot be loaded, every name is logged and gets no number, yet requests by name
    // still work because the rings do not depend on the numbers.
    if (!archive.IsReading() || _breakableVFXPool.empty())
        return;
    _breakableTypeValues.clear();
    Engine::AssetDatabase* assets = archive.Context().Assets;
    std::optional<ScriptableEnumList> list;
    if (assets != nullptr)
        list = ScriptableEnumList::LoadFor(*assets, BreakableType());
    for (const auto& [name, effects] : _breakableVFXPool)
        if (const ScriptableEnumList::Entries* entry = list ? list->FindByName(name) : nullptr)
            _breakableTypeValues[name] = entry->Value;
        else
            Engine::Log::Error("[VFXObjectPool] '{}' is not a breakable type", name);
}

void VFXObjectPool::TryPopulateBreakableVFX()
{
    std::optional<ScriptableEnumList> list = ScriptableEnumList::LoadFor(GetRuntime().Assets(), BreakableType());
    if (!list)
    {
        Engine::Log::Error("[VFXObjectPool] The breakable types' list could not be loaded");
        return;
    }
    TryPopulateBreakableVFX(*list);
}

void VFXObjectPool::TryPopulateBreakableVFX(const ScriptableEnumList& breakableTypes)
{
    _breakableVFXPool.clear();
    _breakableTypeValues.clear();
    const std::vector<Engine::ParticleSystem*> effects =
        GetGameObject().GetComponentsInChildren<Engine::ParticleSystem>(true);
    for (const ScriptableEnumList::Entries& type : breakableTypes.EntriesList)
    {
        // A repeated name would otherwise add the same effects to its ring a second time and
        // overwrite the number of the first entry.
        if (_breakableVFXPool.contains(type.Name))
        {
            Engine::Log::Error("[VFXObjectPool] Breakable type '{}' is listed twice; its second entry was skipped",
                               type.Name);
            continue;
        }
        // The entry is created even when no effect matches, so such a type ends up with an empty
        // ring, and a request for it is reported by Next rather than as an unknown type.
        std::vector<Engine::Ref<Engine::ParticleSystem>>& ring = _breakableVFXPool[type.Name];
        for (Engine::ParticleSystem* effect : effects)
            if (effect->GetGameObject().GetName().find(type.Name) != std::string::npos)
                ring.emplace_back(effect);
        _breakableTypeValues[type.Name] = type.Value;
    }
}

// Keeps the authored order, so the first live effect is handed out first, and drops references
// that no longer resolve. Each effect is detached so that moving or hiding the pool's object does
// not affect it. An effect listed under two types sits in both rings, and each ring turns by
// itself.
VFXObjectPool::Effects VFXObjectPool::MakeRing(const std::vector<Engine::Ref<Engine::ParticleSystem>>& effects)
{
    std::vector<Engine::Ref<Engine::ParticleSystem>> live;
    for (const Engine::Ref<Engine::ParticleSystem>& effect : effects)
        if (Engine::ParticleSystem* e = effect.Get())
        {
            e->GetTransform().SetParent(nullptr, true);
            live.push_back(effect);
        }
    return Effects(std::move(live));
}

void VFXObjectPool::Awake()
{
    for (const auto& [type, effects] : _breakableVFXPool)
        _breakableVFXQueueDict[type] = MakeRing(effects);
    _defaultGunHitDecalsQueue = MakeRing(_defaultGunHitDecals);
    _taserGunHitDecalsQueue = MakeRing(_taserGunHitDecals);
    _laserGunHitDecalsQueue = MakeRing(_laserGunHitDecals);
    _hitEffectQueue = MakeRing(_hitEffect);
}

// The name only serves the log message. Null means that a whole turn of the ring found no live
// effect.
Engine::ParticleSystem* VFXObjectPool::Next(Effects& ring, const char* name)
{
    Engine::ParticleSystem* effect = ring.NextLive();
    if (effect == nullptr)
        Engine::Log::Error("[VFXObjectPool] The {} ring of '{}' holds no effect", name, GetGameObject().GetName());
    return effect;
}

Engine::ParticleSystem* VFXObjectPool::GetBreakableVFX(const std::string& breakableType)
{
    auto it = _breakableVFXQueueDict.find(breakableType);
    if (it == _breakableVFXQueueDict.end())
    {
        Engine::Log::Error("[VFXObjectPool] No break effects for breakable type '{}'", breakableType);
        return nullptr;
    }
    return Next(it->second, "break effect");
}

// Searches the numbers for the matching name and passes on to the request by name. Names are
// visited in the map's sorted order, so if two shared a number, the alphabetically first would be
// used.
Engine::ParticleSystem* VFXObjectPool::GetBreakableVFX(const BreakableType& breakableType)
{
    for (const auto& [name, value] : _breakableTypeValues)
        if (value == breakableType.Value)
            return GetBreakableVFX(name);
    Engine::Log::Error("[VFXObjectPool] No break effects for breakable type {}", breakableType.Value);
    return nullptr;
}

Engine::ParticleSystem* VFXObjectPool::GetHitDecal(WeaponType weaponType)
{
    switch (weaponType)
    {
    case WeaponType::LaserGun:
        return Next(_laserGunHitDecalsQueue, "laser decal");
    case WeaponType::Taser:
        return Next(_taserGunHitDecalsQueue, "taser decal");
    default:
        return Next(_defaultGunHitDecalsQueue, "default decal");
    }
}

Engine::ParticleSystem* VFXObjectPool::GetHitEffect()
{
    return Next(_hitEffectQueue, "hit effect");
}

void VFXObjectPool::Stick(Engine::Transform& decal, Engine::Transform* target)
{
    // Dropping the decal's old entry first keeps at most one per decal; with two, both targets
    // would pull at a decal reused from the ring. Entries whose decal was destroyed go in the same
    // sweep.
    std::erase_if(_follows, [&](const Follow& f) { return f.Decal.Get() == &decal || !f.Decal; });
    if (target == nullptr)
        return;
    // The pose is stored in the target's own rotation frame, without its scale. With an unrotated
    // target at (2,0,0) and the decal at (3,0,0), the offset is (1,0,0). If the target moves to
    // (5,0,0) and makes a half turn about Y, LateUpdate puts the decal at (4,0,0).
    const Engine::Quaternion inverse = Engine::Inverse(target->GetRotation());
    _follows.push_back(
        {&decal, target, inverse * (decal.GetPosition() - target->GetPosition()), inverse * decal.GetRotation()});
}

// Null means either that the decal is not stuck or that its target no longer exists.
Engine::Transform* VFXObjectPool::StuckTo(const Engine::Transform& decal) const
{
    for (const Follow& f : _follows)
        if (f.Decal.Get() == &decal)
            return f.Target.Get();
    return nullptr;
}

void VFXObjectPool::LateUpdate()
{
    for (auto it = _follows.begin(); it != _follows.end();)
    {
        Engine::Transform* decal = it->Decal.Get();
        Engine::Transform* target = it->Target.Get();
        // A target that is only marked for destruction counts as gone already, so its decal is
        // hidden in this pass instead of following it once more.
        const bool gone = target == nullptr || target->GetGameObject().IsPendingDestroy();
        if (decal != nullptr && gone)
            decal->GetGameObject().SetActive(false);
        if (decal == nullptr || gone)
        {
            // Erasing yields the next entry, so the loop must not advance again here or it would
            // skip one. The hidden decal stays in its ring for a later request.
            it = _follows.erase(it);
            continue;
        }
        const Engine::Quaternion rotation = target->GetRotation();
        decal->SetPositionAndRotation(target->GetPosition() + rotation * it->Offset, rotation * it->Rotation);
        ++it;
    }
}
