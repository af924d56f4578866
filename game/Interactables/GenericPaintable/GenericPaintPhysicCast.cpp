/*
 * Looks for paintable props around the caster and draws on the compatible ones through each prop's
 * own Draw. Enabling registers Tick with the update service's fixed pass and disabling removes it,
 * with a flag keeping the two paired. Tick runs one of two queries, chosen by the paint type, into
 * fixed buffers that it reuses from step to step.
 */
#include "Interactables/GenericPaintable/GenericPaintPhysicCast.h"

#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "Interactables/GenericPaintable/GenericPaintable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(GenericPaintPhysicCast)

namespace
{
constexpr std::array<std::pair<PaintType, const char*>, 2> PaintTypeNames{{
    {PaintType::Raycast, "Raycast"},
    {PaintType::OverlapSphere, "OverlapSphere"},
}};
} // namespace

// The argument's value is ignored; its type picks the overload.
std::span<const std::pair<PaintType, const char*>> EnumNames(PaintType)
{
    return PaintTypeNames;
}

void GenericPaintPhysicCast::Construct(PersistentUpdateService* persistentUpdateService)
{
    _persistentUpdateService = persistentUpdateService;
    // OnEnable needs this handle to register, so Construct has to run before it.
    _updateHandle = std::make_unique<UpdateHandle>(this);
}

void GenericPaintPhysicCast::Serialize(Engine::Archive& archive)
{
    archive.Field("_paintType", _paintType);
    archive.Field("_compatibleTypes", _compatibleTypes);
    archive.Field("_distance", _distance);
    archive.Field("_size", _size);
    archive.Field("_hardness", _hardness);
    archive.Field("_layerMask", _layerMask);
}

void GenericPaintPhysicCast::OnEnable()
{
    // The flag keeps a repeated enable from registering a second callback.
    if (_persistentUpdateService != nullptr && _updateHandle && !_isUpdateRegistered)
    {
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Fixed, [this](float dt) { Tick(dt); }, *_updateHandle, false);
        _isUpdateRegistered = true;
    }
}

void GenericPaintPhysicCast::OnDisable()
{
    if (_isUpdateRegistered && _persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Fixed, *_updateHandle);
    _isUpdateRegistered = false;
}

bool GenericPaintPhysicCast::IsCompatible(GenericPaintableType type) const
{
    // An empty list is compatible with no type.
    return std::find(_compatibleTypes.begin(), _compatibleTypes.end(), type) != _compatibleTypes.end();
}

void GenericPaintPhysicCast::Tick(float /*delta*/)
{
    const Engine::Vector3 origin = GetTransform().GetPosition();
    const Engine::QueryFilter filter{_layerMask, Engine::QueryTriggerInteraction::UseGlobal};
    if (_paintType == PaintType::Raycast)
    {
        const int found =
            Engine::Physics::RaycastNonAlloc(*this, origin, GetTransform().Forward(), _hits, _distance, filter);
        // Only the first found entries belong to this step; later ones may be left from earlier
        // steps. Each compatible hit is painted, so a prop behind another one gets paint too.
        for (int i = 0; i < found; ++i)
        {
            Engine::Collider* collider = _hits[i].collider.Get();
            auto* paintable = collider != nullptr ? collider->GetComponent<GenericPaintable>() : nullptr;
            if (paintable != nullptr && IsCompatible(paintable->PaintableType()))
                paintable->Draw(_hits[i].point, _size, _hardness);
        }
        return;
    }
    // The same distance serves here as the radius. A prop with two colliders in reach comes up
    // twice and is drawn twice.
    const int found = Engine::Physics::OverlapSphereNonAlloc(*this, origin, _distance, _colliders, filter);
    for (int i = 0; i < found; ++i)
    {
        Engine::Collider* collider = _colliders[i];
        auto* paintable = collider != nullptr ? collider->GetComponent<GenericPaintable>() : nullptr;
        if (paintable == nullptr || !IsCompatible(paintable->PaintableType()))
            continue;
        // The brush goes where the spray meets the prop: a stroke at the caster itself lies off the
        // surface by as much as the caster's reach and leaves nothing on it.
        paintable->Draw(collider->ClosestPoint(origin), _size, _hardness);
    }
}
