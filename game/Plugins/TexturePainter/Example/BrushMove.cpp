/*
 * Copies the guide's pose onto the body found on waking, through the rigidbody and not the
 * transform, and skips the step while either is missing.
 */
#include "Plugins/TexturePainter/Example/BrushMove.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace Velmora::TexturePainter
{

BIRDTOWN_REGISTER_COMPONENT(BrushMove)

void BrushMove::Serialize(Engine::Archive& archive)
{
    archive.Field("target", target);
}

void BrushMove::Awake()
{
    _rigidbody = GetComponent<Engine::Rigidbody>();
}

void BrushMove::FixedUpdate()
{
    // Both references are resolved anew each step, since either object may be destroyed in
    // between.
    Engine::Rigidbody* body = _rigidbody.Get();
    const Engine::Transform* guide = target.Get();
    if (body == nullptr || guide == nullptr)
        return;
    body->SetPosition(guide->GetPosition());
    body->SetRotation(guide->GetRotation());
}

} // namespace Velmora::TexturePainter
