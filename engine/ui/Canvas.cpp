/*
 * Fits a UI tree to the screen, lays it out and turns it into a draw list. UpdateCanvas drives the
 * pass: a root canvas that is not in world space is fitted first, then the rect transforms are
 * synced, the layout is rebuilt and BuildDrawList walks the tree through CanvasTree. The order
 * matters, because fitting sets the scale factor and size that the later steps read, and the draw
 * list takes its matrices after layout. Nested canvases take their camera from the topmost canvas.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/render/components/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCameraBridge.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(Canvas)

std::span<const std::pair<CanvasRenderMode, const char*>> EnumNames(CanvasRenderMode)
{
    // Static, so the returned span stays valid after the call.
    static constexpr std::pair<CanvasRenderMode, const char*> names[] = {
        {CanvasRenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
        {CanvasRenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
        {CanvasRenderMode::WorldSpace, "WorldSpace"},
    };
    return names;
}

void Canvas::SetScaleFactor(float factor)
{
    // Zero and negative factors become 1, because FitToScreen divides the screen size by this
    // value.
    _scaleFactor = factor > 0.0f ? factor : 1.0f;
}

bool Canvas::IsRootCanvas() const
{
    // The search starts at the parent, since starting here would find this canvas itself.
    const Transform* parent = GetTransform().GetParent();
    return parent == nullptr || parent->GetGameObject().GetComponentInParent<Canvas>(true) == nullptr;
}

Canvas& Canvas::RootCanvas()
{
    Canvas* root = this;
    // Keeps climbing after a match so that the topmost canvas wins: with A above B above C, all
    // three return A.
    for (const Transform* t = GetTransform().GetParent(); t != nullptr; t = t->GetParent())
        if (auto* canvas = t->GetGameObject().GetComponent<Canvas>())
            root = canvas;
    return *root;
}

RectTransform& Canvas::GetRectTransform()
{
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    if (rect == nullptr)
        rect = GetGameObject().AddComponent<RectTransform>();
    return *rect;
}

const IUiEventCamera* Canvas::EventCamera()
{
    // Mode and camera both come from the root, so a nested canvas's own settings don't count here.
    Canvas& root = RootCanvas();
    // Without a camera a camera-space canvas behaves as an overlay.
    if (root._renderMode == CanvasRenderMode::ScreenSpaceOverlay)
        return nullptr;
    return root._worldCamera.get();
}

void Canvas::SetWorldCamera(Camera* camera)
{
    // The object reference is what gets serialized; the bridge is what placement and drawing use,
    // and Awake rebuilds it from the reference.
    _worldCameraObject = camera;
    _worldCamera = camera != nullptr ? std::make_shared<UiCameraBridge>(*camera) : nullptr;
}

void Canvas::PlaceInFrontOfCamera(const IUiEventCamera& camera)
{
    // The canvas plane at planeDistance, spanning the view exactly.
    const float d = _planeDistance;
    Vector3 centre = camera.ViewportToWorldPoint({0.5f, 0.5f, d});
    // The distance between opposite view edges gives the view's width and, below, its height in
    // world units at that depth.
    Vector3 right = camera.ViewportToWorldPoint({1.0f, 0.5f, d}) - camera.ViewportToWorldPoint({0.0f, 0.5f, d});
    Vector3 up = camera.ViewportToWorldPoint({0.5f, 1.0f, d}) - camera.ViewportToWorldPoint({0.5f, 0.0f, d});
    Vector2 size = GetRectTransform().GetRect().Size();
    // An empty rectangle or view would mean dividing by zero or normalizing a zero vector, so the
    // transform is left as it was.
    if (size.x <= 0.0f || size.y <= 0.0f || Magnitude(right) <= 0.0f || Magnitude(up) <= 0.0f)
        return;
    Vector3 forward = Normalize(Cross(right, up));
    Transform& transform = GetTransform();
    transform.SetPosition(centre);
    transform.SetRotation(LookRotation(forward, Normalize(up)));
    // Scales UI units to the view: a view 16 wide over a rectangle 1920 wide gives an x scale of
    // 1/120.
    transform.SetLocalScale(Vector3(Magnitude(right) / size.x, Magnitude(up) / size.y, 1.0f));
}

void Canvas::FitToScreen(const Vector2& screenSize)
{
    // Runs before any sizing, since both branches below divide by the factor it sets. With the
    // scaler absent or disabled, the current factor stays.
    if (auto* scaler = GetGameObject().GetComponent<CanvasScaler>(); scaler != nullptr && scaler->IsEnabled())
    {
        SetScaleFactor(scaler->ComputeScaleFactor(screenSize));
        SetReferencePixelsPerUnit(scaler->GetReferencePixelsPerUnit());
    }
    if (_renderMode == CanvasRenderMode::ScreenSpaceCamera && _worldCamera)
    {
        RectTransform& rect = GetRectTransform();
        rect.SetAnchors(Vector2(0.0f), Vector2(0.0f));
        rect.SetPivot(Vector2(0.5f));
        // Must precede the placement, which reads the rectangle's size to work out the scale.
        rect.SetSizeDelta(screenSize / _scaleFactor);
        PlaceInFrontOfCamera(*_worldCamera);
        return;
    }
    Transform& transform = GetTransform();
    // Also reached by a camera-space canvas that has no camera. World units are pixels here, so a
    // 1920x1080 screen puts the centred pivot at (960, 540).
    Vector3 position(screenSize * 0.5f, 0.0f);
    // The comparisons here and below avoid writing the transform when nothing has changed.
    if (transform.GetPosition() != position)
        transform.SetPosition(position);
    if (transform.GetRotation() != Quaternion(1.0f, 0.0f, 0.0f, 0.0f))
        transform.SetRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    Vector3 scale(_scaleFactor, _scaleFactor, 1.0f);
    if (transform.GetLocalScale() != scale)
        transform.SetLocalScale(scale);
    RectTransform& rect = GetRectTransform();
    rect.SetAnchors(Vector2(0.0f), Vector2(0.0f));
    rect.SetPivot(Vector2(0.5f));
    // Size times scale covers the screen: 1920x1080 at factor 2 gives 960x540 units, scaled back
    // up by 2.
    rect.SetSizeDelta(screenSize / _scaleFactor);
}

void Canvas::UpdateCanvas(const Vector2& screenSize)
{
    if (IsRootCanvas() && _renderMode != CanvasRenderMode::WorldSpace)
        FitToScreen(screenSize);
    RectTransform& rect = GetRectTransform();
    rect.SyncSubtree();
    LayoutRebuilder::RebuildTree(rect);
    BuildDrawList();
}

void Canvas::BuildDrawList()
{
    // Kept between calls so that their storage is reused on later rebuilds.
    static thread_local std::vector<CanvasTree::Entry> entries;
    static thread_local std::vector<UiMesh::Section> sections;
    CanvasTree::Collect(*this, entries);
    _drawList.Clear();
    _drawList.SortingOrder = _sortingOrder;
    _drawn.clear();
    const bool worldSpace = _renderMode == CanvasRenderMode::WorldSpace;
    // Camera-space canvases with a camera live in the world too.
    const IUiEventCamera* camera = _renderMode != CanvasRenderMode::ScreenSpaceOverlay ? EventCamera() : nullptr;
    // A world-space canvas needs a camera to reach the screen.
    const bool draws = !worldSpace || camera != nullptr;
    const float scale = worldSpace ? 1.0f : RootCanvas().GetScaleFactor();
    int depth = 0;
    for (const CanvasTree::Entry& entry : entries)
    {
        Graphic& graphic = *entry.Target;
        // Depth and the drawn list are filled before the skips below, so hidden and fully
        // transparent graphics still get their place in the order.
        graphic._depth = depth++;
        _drawn.push_back(&graphic);
        if (!draws || entry.Hidden || entry.Alpha <= 0.0f)
            continue;
        const UiMesh& mesh = graphic.UpdateMesh(scale);
        if (mesh.Empty())
            continue;
        Color tint = graphic.GetTintColor();
        // Group alpha multiplies the graphic's own: 0.5 and 0.5 give 0.25.
        tint.a *= entry.Alpha;
        if (tint.a <= 0.0f)
            continue;
        const Matrix4x4& toWorld = graphic.GetTransform().LocalToWorldMatrix();
        mesh.Sections(sections);
        for (const UiMesh::Section& section : sections)
        {
            std::shared_ptr<const UiTexture> texture = section.UseMainTexture ? graphic.MainTexture() : section.Texture;
            _drawList.Append(mesh, section.FirstIndex, section.IndexCount, texture, toWorld, tint,
                             entry.Clipped ? &entry.Clip : nullptr, camera);
        }
    }
}

void Canvas::Awake()
{
    // Called for its side effect: it adds the RectTransform if the object has none.
    GetRectTransform();
    // An empty reference leaves alone a camera that was supplied through the other overload.
    if (Camera* camera = _worldCameraObject.Get())
        SetWorldCamera(camera);
}

void Canvas::OnEnable()
{
    _system = &UiSystem::Ensure(GetRuntime());
    _system->RegisterCanvas(*this);
}

void Canvas::OnDisable()
{
    // Looked up again: at shutdown the system may already be gone.
    if (auto* system = GetRuntime().GetSubsystem<UiSystem>())
        system->UnregisterCanvas(*this);
    _system = nullptr;
}

void Canvas::Serialize(Archive& archive)
{
    archive.Field("renderMode", _renderMode);
    archive.Field("sortingOrder", _sortingOrder);
    archive.Field("scaleFactor", _scaleFactor);
    archive.Field("referencePixelsPerUnit", _referencePixelsPerUnit);
    archive.Field("planeDistance", _planeDistance);
    archive.Field("worldCamera", _worldCameraObject);
    if (archive.IsReading())
    {
        // Reading writes the fields directly, so the values go through the setters again to
        // replace non-positive ones.
        SetScaleFactor(_scaleFactor);
        SetReferencePixelsPerUnit(_referencePixelsPerUnit);
    }
}

} // namespace Engine
