#include "Sockets/Button/UICollider.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

namespace Velmora::VR
{

BIRDTOWN_REGISTER_COMPONENT(UICollider)

void UICollider::Awake()
{
    // A button touched in the first frame measures from where the collider was placed.
    _previousPosition = GetTransform().GetPosition();
}

void UICollider::LateUpdate()
{
    _previousPosition = GetTransform().GetPosition();
}

void UICollider::Serialize(Engine::Archive& archive)
{
    archive.Field("Hand", Hand);
}

} // namespace Velmora::VR
