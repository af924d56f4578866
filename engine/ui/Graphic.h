#pragma once
// Base of everything a canvas draws: a colour, a raycastTarget flag and a mesh built in its
// rectangle's local space, rebuilt only when dirty or when the rectangle or canvas scale changed.
// Needs a RectTransform on its object (added in Awake when missing); main thread only.

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/UiMesh.h"

#include <memory>

namespace Engine
{

class Canvas;
class RectTransform;
class UiTexture;
class IUiEventCamera;

// Subclasses build the mesh in OnPopulateMesh (custom graphics add vertices and triangles there) and
// may filter pointer hits in IsRaycastLocationValid. The tint multiplies the colour at draw time
// without a rebuild (selectable states use it).
class Graphic : public Behaviour
{
public:
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color);
    // Alpha of the colour only.
    void SetAlpha(float alpha);
    bool GetRaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }
    const Color& GetTintColor() const { return _tint; }
    void SetTintColor(const Color& tint) { _tint = tint; }

    // The texture sections without their own texture draw with; null is plain white.
    virtual std::shared_ptr<const UiTexture> MainTexture() const { return nullptr; }

    void SetVerticesDirty() { _verticesDirty = true; }
    void SetLayoutDirty();
    void SetAllDirty();

    RectTransform& GetRectTransform() const;
    // The nearest canvas above (or on) this object, or null.
    Canvas* GetCanvas() const;

    // Whether a screen point inside the rectangle counts as a hit; the default accepts it.
    virtual bool IsRaycastLocationValid(const Vector2& screenPoint, const IUiEventCamera* camera) const;
    // Inside the rectangle and accepted by IsRaycastLocationValid.
    bool Raycast(const Vector2& screenPoint, const IUiEventCamera* camera) const;

    // The mesh for a canvas at `canvasScale` pixels per unit, rebuilt when stale.
    const UiMesh& UpdateMesh(float canvasScale);
    // Index in the canvas's draw order at its last update; -1 when not drawn.
    int Depth() const { return _depth; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Archive& archive) override;

protected:
    // Default: one quad over the rectangle in the colour.
    virtual void OnPopulateMesh(UiMesh& mesh);
    // Extra staleness a subclass knows about (a font atlas that moved, for example).
    virtual bool MeshIsStale() const { return false; }
    // Canvas pixels per UI unit of the mesh being built.
    float CanvasScale() const { return _meshScale > 0.0f ? _meshScale : 1.0f; }
    // The canvas's reference pixels per unit (100 without a canvas).
    float ReferencePixelsPerUnit() const;

private:
    friend class Canvas;
    Color _color = Color::White();
    bool _raycastTarget = true;
    Color _tint = Color::White();
    UiMesh _mesh;
    bool _verticesDirty = true;
    Rect _meshRect{0.0f, 0.0f, -1.0f, -1.0f};
    float _meshScale = 0.0f;
    int _depth = -1;
};

} // namespace Engine
