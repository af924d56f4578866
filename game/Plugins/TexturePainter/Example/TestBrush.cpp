/*
 * Decides on each physics step, from what the ray hits, whether to begin, continue or end
 * painting. Start prepares a base material, and each surface taken up gets its own copy of it,
 * registered through Painter::BeginPainting. Later dabs only change properties of that copy, which
 * the registration shares, so they need no further call to the registry.
 */
#include "Plugins/TexturePainter/Example/TestBrush.h"

#include "Plugins/TexturePainter/BasePaintable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/assets/Material.h"

namespace Velmora::TexturePainter
{

BIRDTOWN_REGISTER_COMPONENT(TestBrush)

void TestBrush::Serialize(Engine::Archive& archive)
{
    Painter::Serialize(archive);
    archive.Field("paintMaterial", paintMaterial);
    archive.Field("targetLayers", targetLayers);
    archive.Field("drawDistance", drawDistance);
    stroke.Fields(archive);
}

void TestBrush::Start()
{
    Painter::Start();
    _baseMaterial = UvStroke::CopyBrushMaterial(GetRuntime(), paintMaterial, "TestBrush");
}

void TestBrush::FixedUpdate()
{
    const Engine::Transform& own = GetTransform();
    Engine::RaycastHit hit;
    const bool hitSomething = Engine::Physics::Raycast(*this, own.GetPosition(), Engine::Normalize(own.Forward()), hit,
                                                       drawDistance, {targetLayers});
    BasePaintable* paintable = nullptr;
    if (hitSomething && hit.collider.Get() != nullptr)
        paintable = hit.collider.Get()->GetGameObject().GetComponent<BasePaintable>();
    // A miss, a hit on something that is not paintable and a brush without a material all end the
    // running registration.
    if (paintable == nullptr || _baseMaterial == nullptr)
    {
        EndPaintingCurrent();
        return;
    }
    BasePaintable* current = _currentPaintable.Get();
    // A null current means either no surface yet or one destroyed since the last step; in both
    // cases there is nothing to end first.
    if (current == nullptr || current->Id() != paintable->Id())
    {
        if (current != nullptr)
            EndCurrentPainting(*current);
        _currentPaintable = paintable;
        _currentMaterial = std::make_shared<Engine::Material>(*_baseMaterial);
        UvStroke::ApplySettings(*_currentMaterial, stroke);
        BeginPainting(*paintable, _currentMaterial);
    }
    // The collider is known to exist here, because the paintable was found through it.
    const Engine::Vector3 point = hit.collider.Get()->GetGameObject().GetTransform().InverseTransformPoint(hit.point);
    _stroke.Dab(*_currentMaterial, stroke, hit.textureCoord, point);
}

void TestBrush::OnDestroy()
{
    // The registry does not watch the painter's lifetime, so the registration would outlast this
    // component if it were not ended here.
    EndPaintingCurrent();
}

void TestBrush::EndPaintingCurrent()
{
    BasePaintable* current = _currentPaintable.Get();
    if (current == nullptr)
        return;
    EndCurrentPainting(*current);
    // The copy was this paintable's alone.
    _currentMaterial.reset();
    _currentPaintable = nullptr;
    _stroke.Break();
}

} // namespace Velmora::TexturePainter
