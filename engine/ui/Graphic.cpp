/*
 * Keeps the cached mesh of a drawable UI element and answers pointer hits on it. Changes to colour
 * or serialized state only raise a dirty flag; the work waits until UpdateMesh is called, which
 * compares the flag, rectangle, scale and the subclass's own staleness check, then refills the
 * mesh through OnPopulateMesh. Hit tests take the rectangle first and the overridable filter
 * second.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine
{

void Graphic::SetColor(const Color& color)
{
    if (color == _color)
        return;
    _color = color;
    SetVerticesDirty();
}

void Graphic::SetAlpha(float alpha)
{
    Color c = _color;
    c.a = alpha;
    SetColor(c);
}

void Graphic::SetLayoutDirty()
{
    // Layout runs at every canvas update; only the mesh needs telling.
    SetVerticesDirty();
}

void Graphic::SetAllDirty()
{
    SetVerticesDirty();
}

RectTransform& Graphic::GetRectTransform() const
{
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    // A const getter that may still add a component, so callers can rely on a reference even
    // before Awake has run.
    if (rect == nullptr)
        rect = GetGameObject().AddComponent<RectTransform>();
    return *rect;
}

Canvas* Graphic::GetCanvas() const
{
    return GetGameObject().GetComponentInParent<Canvas>(true);
}

float Graphic::ReferencePixelsPerUnit() const
{
    Canvas* canvas = GetCanvas();
    return canvas != nullptr ? canvas->GetReferencePixelsPerUnit() : 100.0f;
}

bool Graphic::IsRaycastLocationValid(const Vector2&, const IUiEventCamera*) const
{
    return true;
}

bool Graphic::Raycast(const Vector2& screenPoint, const IUiEventCamera* camera) const
{
    if (!RectTransformUtility::RectangleContainsScreenPoint(GetRectTransform(), screenPoint, camera))
        return false;
    return IsRaycastLocationValid(screenPoint, camera);
}

const UiMesh& Graphic::UpdateMesh(float canvasScale)
{
    Rect rect = GetRectTransform().GetRect();
    if (_verticesDirty || rect != _meshRect || canvasScale != _meshScale || MeshIsStale())
    {
        // Scale and flag are stored before the rebuild: OnPopulateMesh reads the new scale through
        // CanvasScale, and a SetVerticesDirty raised while it runs survives to cause another
        // rebuild at the next call.
        _meshRect = rect;
        _meshScale = canvasScale;
        _verticesDirty = false;
        _mesh.Clear();
        OnPopulateMesh(_mesh);
    }
    return _mesh;
}

void Graphic::OnPopulateMesh(UiMesh& mesh)
{
    Rect r = GetRectTransform().GetRect();
    mesh.AddQuad(r.Min(), r.Max(), Vector2(0.0f), Vector2(1.0f), Color32::From(_color));
}

void Graphic::Awake()
{
    GetRectTransform();
}

void Graphic::OnEnable()
{
    SetAllDirty();
}

void Graphic::OnDisable()
{
    _depth = -1;
}

void Graphic::Serialize(Archive& archive)
{
    archive.Field("color", _color);
    archive.Field("raycastTarget", _raycastTarget);
    if (archive.IsReading())
        SetVerticesDirty();
}

} // namespace Engine
