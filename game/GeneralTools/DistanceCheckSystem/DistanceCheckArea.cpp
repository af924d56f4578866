/*
 * Registers the area with the system while it is enabled, and supplies the identity and world box
 * derived from its object. Construct has to come before the first enable, or the area logs an
 * error and stays unregistered.
 */
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(DistanceCheckArea)

void DistanceCheckArea::Construct(DistanceCheckSystem& distanceCheckSystem)
{
    _distanceCheckSystem = &distanceCheckSystem;
}

void DistanceCheckArea::Serialize(Engine::Archive& archive)
{
    archive.Field("ElementIndex", _elementIndex);
    archive.Field("_isDrawGizmos", _isDrawGizmos);
    archive.Field("_color", _color);
    archive.Field("AreaFormType", AreaFormType);
    archive.Field("AreaFunction", AreaFunction);
    archive.Field("AreaZoneType", AreaZoneType);
}

int DistanceCheckArea::InstanceID()
{
    // Zero stands for an id not fetched yet; later calls return the cached one.
    if (_instanceID == 0)
        _instanceID = GetInstanceID();
    return _instanceID;
}

Engine::Bounds DistanceCheckArea::GetWorldBounds() const
{
    const Engine::Transform& t = GetTransform();
    // The local scale is the full size, and rotation and parent scale are left out: position (10,
    // 0, 0) with scale (4, 2, 6) spans (8, -1, -3) to (12, 1, 3).
    return Engine::Bounds::FromCenterSize(t.GetPosition(), t.GetLocalScale());
}

void DistanceCheckArea::OnEnable()
{
    if (AddedToList())
        return;
    if (!_distanceCheckSystem)
    {
        Engine::Log::Error("[DistanceCheckArea] '{}' was enabled without a distance-check system; it is not registered",
                           GetGameObject().GetName());
        return;
    }
    _distanceCheckSystem->RegisterArea(*this);
}

void DistanceCheckArea::OnDisable()
{
    if (AddedToList() && _distanceCheckSystem)
        _distanceCheckSystem->UnregisterArea(*this);
}
