#pragma once
// The game's one shared brush for props: every hit, spray and paint particle on a banner or graffiti
// wall goes through Draw. It paints one prop at a time with one material, so within a frame only the
// last Draw shows; successive points closer than `brushSegmentLengthLimit` join into a segment, and the
// registration ends by itself on the second frame after the last Draw. Made by GenericPainterInstaller;
// main thread only.

#include "Plugins/TexturePainter/Painter.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/serialization/Archive.h"

#include <memory>

namespace Engine
{
class Material;
class ParticleSystem;
} // namespace Engine
class GenericPaintable;

class GenericPainter final : public Velmora::TexturePainter::Painter
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;

    void Draw(GenericPaintable& paintable, const Engine::Vector3& position, float size, float hardness);
    // Ends painting at once.
    void EndDraw();

    GenericPaintable* CurrentPaintable() const { return _currentPaintable.Get(); }
    const std::shared_ptr<Engine::Material>& BrushMaterial() const { return _baseMaterial; }

private:
    Engine::Routine EndDrawAfterTwoFrames();
    void EndPaintingCurrent();

    Engine::Ref<Engine::ParticleSystem> _vfx;
    Engine::AssetPath paintMaterial;
    Engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    int brushSegments = 4;
    float brushSegmentLengthLimit = 0.1f; // world units
    float _paintAtGreaterThan = 0.0f;     // paints texels whose red is at least this
    float _paintAtLessThan = 1.0f;        // and at most this

    std::shared_ptr<Engine::Material> _baseMaterial;
    Engine::Ref<GenericPaintable> _currentPaintable;
    bool _isDrawing = false;
    Engine::Vector3 _lastWorldPos{0.0f};
    float _brushSegmentLengthLimitSqr = 0.01f;
    Engine::RoutineHandle _endRoutine;
    bool _endRoutineRunning = false;
};
