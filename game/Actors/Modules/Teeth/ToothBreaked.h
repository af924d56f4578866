#pragma once
// A loose tooth knocked out of an actor's mouth: a small grabbable physics object that shows the broken
// tooth's mesh in an own copy of its material. Sits on the loose-tooth template; TeethBreakerModule creates
// one per broken tooth and initialises it. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>

class Pickup;

namespace Engine
{
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Rigidbody;
} // namespace Engine

namespace Velmora::Actors
{

class ToothBreaked final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;

    // `mesh` becomes the shared mesh; `material` is the tooth's own copy. Either may be null (kept as is).
    void Initialize(std::shared_ptr<Engine::Mesh> mesh, std::shared_ptr<Engine::Material> material);

    ::Pickup* Pickup() const { return _pickup.Get(); }
    Engine::MeshFilter* MeshFilter() const { return _meshFilter.Get(); }
    Engine::MeshRenderer* MeshRenderer() const { return _meshRenderer.Get(); }
    Engine::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }

private:
    Engine::Ref<::Pickup> _pickup;
    Engine::Ref<Engine::MeshFilter> _meshFilter;
    Engine::Ref<Engine::MeshRenderer> _meshRenderer;
    Engine::Ref<Engine::Rigidbody> _rigidbody;
};

} // namespace Velmora::Actors
