#pragma once
// Keeps a physical brush on a guide: every physics step its own body takes the position and rotation of
// `target`. An example of the painter package; no game code uses it. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"

namespace Engine
{
class Rigidbody;
class Transform;
} // namespace Engine

namespace Velmora::TexturePainter
{

class BrushMove final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void FixedUpdate() override;

private:
    Engine::Ref<Engine::Transform> target;
    Engine::Ref<Engine::Rigidbody> _rigidbody;
};

} // namespace Velmora::TexturePainter
