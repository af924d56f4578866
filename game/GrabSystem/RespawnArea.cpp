/*
 * Tells whether a point lies in the area, and finds the scene's global area. Contains works out
 * the box's world bounds on each call, so a moved area needs no refresh. GlobalOf scans the scene
 * on each call and keeps the last flagged area it meets.
 */
#include "GrabSystem/RespawnArea.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/serialization/Archive.h"

#include <limits>

BIRDTOWN_REGISTER_COMPONENT(RespawnArea)

bool RespawnArea::Contains(const Engine::Vector3& point) const
{
    const Engine::BoxCollider* box = _box.Get();
    if (box == nullptr)
        box = GetComponent<Engine::BoxCollider>();
    if (box == nullptr)
        return false;
    // From the box's own shape and transform, so the area works with its collider switched off (it only marks
    // a region and should take no part in the physics).
    const Engine::ColliderShape shape = box->DescribeShape();
    const Engine::Transform& frame = box->GetTransform();
    Engine::Vector3 low(std::numeric_limits<float>::max());
    Engine::Vector3 high(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner)
    {
        // Bits 0, 1 and 2 of the counter pick the x, y and z side: corner 5 gives (0.5, -0.5,
        // 0.5).
        const Engine::Vector3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                   (corner & 4) ? 0.5f : -0.5f);
        const Engine::Vector3 world = frame.TransformPoint(shape.center + shape.size * sign);
        low = Engine::Min(low, world);
        high = Engine::Max(high, world);
    }
    // The bounds follow the world axes: a 2 by 2 box turned 45 degrees about y reaches about 1.41
    // each way in x and z. Points on the border count as inside.
    return point.x >= low.x && point.y >= low.y && point.z >= low.z && point.x <= high.x && point.y <= high.y &&
           point.z <= high.z;
}

RespawnArea* RespawnArea::GlobalOf(const Engine::Scene& scene)
{
    RespawnArea* global = nullptr;
    for (RespawnArea* area : scene.FindObjectsOfType<RespawnArea>())
        if (area->_initAsGlobalArea)
            global = area;
    return global;
}

void RespawnArea::Serialize(Engine::Archive& archive)
{
    archive.Field("_box", _box);
    archive.Field("_initAsGlobalArea", _initAsGlobalArea);
}
