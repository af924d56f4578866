#pragma once
// A paintable prop (banner or graffiti wall): an actor-style paintable surface with one 8-bit channel
// for its paint and its coverage target, painted through the scene's shared GenericPainter.
// Main thread only.

#include "Actors/Scripts/ActorTexturePainter/ActorPaintable.h"
#include "Interactables/GenericPaintable/GenericPaintableType.h"
#include "Weapons/IShotPaintable.h"

#include "engine/math/Vector.h"

class GenericPainter;

class GenericPaintable final : public ActorPaintable, public IShotPaintable
{
public:
    void Construct(PersistentUpdateService* persistentUpdateService, GenericPainter* genericPainter);
    void Serialize(Engine::Archive& archive) override;

    GenericPaintableType PaintableType() const { return _paintableType; }
    GenericPainter* Painter() const { return _genericPainter; }
    // One dab or segment at the world-space `position` through the shared painter.
    void Draw(const Engine::Vector3& position, float size, float hardness);
    using ActorPaintable::Draw;
    // Banners take shots' paint; graffiti walls are left alone.
    bool PaintShot(const Engine::Vector3& point, float size, float hardness) override;

protected:
    Engine::TextureFormat CompareTextureFormat() const override { return Engine::TextureFormat::R8; }
    Engine::TextureFormat DrawTextureFormat() const override { return Engine::TextureFormat::R8; }

private:
    GenericPaintableType _paintableType = GenericPaintableType::Banner;
    GenericPainter* _genericPainter = nullptr;
};
