#pragma once
// A world-space brush for actors: paints the surfaces of one category of an actor's paintable container
// (the hair tools' mask, the bruises on the skin). Successive points closer than
// `brushSegmentLengthLimit` join into one stroke; painting ends by itself on the second frame after the
// last Draw, and moving to another actor's container ends it on the first at once. Main thread only.

#include "Actors/Scripts/ActorTexturePainter/ActorPaintableCategory.h"
#include "Plugins/TexturePainter/Painter.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/serialization/Archive.h"

#include <memory>
#include <vector>

namespace Engine
{
class GameObject;
class Material;
} // namespace Engine
namespace Velmora::TexturePainter
{
class BasePaintable;
}
class IActorPaintableContainer;

class ActorPainter final : public Velmora::TexturePainter::Painter
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;

    // One stroke point in world space on the container's paintables of Category; a negative
    // `dynamicBrushSize` means `brushSize`. A missing container does nothing.
    void Draw(IActorPaintableContainer* container, const Engine::Vector3& position, float dynamicBrushSize = -1.0f);
    // The same on the first container on `target` or its parents.
    void Draw(Engine::GameObject& target, const Engine::Vector3& position, float dynamicBrushSize = -1.0f);
    // Ends the current painting at once.
    void EndDraw();

    ActorPaintableCategory Category() const { return _category; }
    void SetCategory(ActorPaintableCategory category) { _category = category; }
    void SetColor(const Engine::Color& value) { color = value; }
    const Engine::Color& Color() const { return color; }
    // Paints only texels whose red is above this value.
    void SetPaintAtGreaterThan(float value) { _paintAtGreaterThan = value; }
    bool IsPaintingAny() const { return _currentPaintables != nullptr; }
    const std::shared_ptr<Engine::Material>& BrushMaterial() const { return _baseMaterial; }

private:
    void EndPaintingOn(const std::vector<Engine::Ref<Velmora::TexturePainter::BasePaintable>>& paintables);
    bool InCategory(Velmora::TexturePainter::BasePaintable* paintable) const;
    Engine::Routine EndDrawAfterTwoFrames();

    Engine::AssetPath paintMaterial;
    Engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float brushHardness = 0.5f;
    int brushSegments = 4;
    float brushSize = 0.05f;              // metres
    float brushSegmentLengthLimit = 0.1f; // metres
    float _paintAtGreaterThan = 0.0f;
    float _paintAtLessThan = 1.0f;
    ActorPaintableCategory _category = ActorPaintableCategory::Default;

    // The container's own list, borrowed: containers outlive a painting two frames long, and a
    // container destroyed meanwhile is caught by `_currentOwner`.
    const std::vector<Engine::Ref<Velmora::TexturePainter::BasePaintable>>* _currentPaintables = nullptr;
    Engine::Ref<Engine::Component> _currentOwner;
    bool _isDrawing = false;
    Engine::Vector3 _lastWorldPos{0.0f};
    std::shared_ptr<Engine::Material> _baseMaterial;
    float _brushSegmentLengthLimitSqr = 0.01f;
    Engine::RoutineHandle _endRoutine;
    bool _endRoutineRunning = false;
};
