/*
 * Creates one child point under the object and shifts it on request. Awake has to run before
 * GetRandomPoint, which answers null while there is no point.
 */
#include "Actors/Modules/Attention/EyeTarget.h"

#include "GeneralTools/Utilities/UtilitiesRandom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(EyeTarget)

void EyeTarget::Serialize(Engine::Archive& archive)
{
    archive.Field("_maxOffset", _maxOffset);
}

void EyeTarget::Awake()
{
    // An existing point is kept, so a repeated Awake adds no second child.
    if (_realTarget)
        return;
    Engine::Transform& point =
        GetGameObject().GetScene().CreateGameObject("RealTarget", &GetTransform()).GetTransform();
    point.SetLocalPosition(Engine::Vector3(0.0f));
    point.SetLocalRotation(Engine::Quaternions::Identity);
    _realTarget = &point;
}

Engine::Transform* EyeTarget::GetRandomPoint()
{
    if (Engine::Transform* point = _realTarget.Get())
    {
        // The offset is set from the origin, not added to the last one, so the point cannot drift
        // away.
        point->SetLocalPosition(VLM::Utilities::RandomVector(_maxOffset));
        return point;
    }
    return nullptr;
}

} // namespace Velmora::Actors
