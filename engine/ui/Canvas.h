#pragma once
// The root of a UI tree: its graphics draw into its draw list in hierarchy order and are ray-cast
// topmost first. Root screen-space canvases fill the screen (size / scale factor). Lives on a scene
// object, registered with the UiSystem while enabled; main thread only, rebuilt at the culling stage.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiDrawList.h"

#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Engine
{

class Camera;
class Graphic;
class RectTransform;
class IUiEventCamera;
class UiSystem;

enum class CanvasRenderMode
{
    ScreenSpaceOverlay,
    ScreenSpaceCamera,
    WorldSpace,
};
std::span<const std::pair<CanvasRenderMode, const char*>> EnumNames(CanvasRenderMode);

// Overlays have screen pixels as world space; a camera-space canvas with a camera stands
// planeDistance metres in front of it, filling its view; a world-space canvas stays where the scene
// put it, seen through its camera (both draw over the scene, without depth). Nested canvases are
// part of the one above.
class Canvas : public Behaviour
{
public:
    CanvasRenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode mode) { _renderMode = mode; }
    // Higher draws later (on top) and is ray-cast first.
    int GetSortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // UI units to screen pixels. Set by the CanvasScaler at each update when there is one.
    float GetScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor);
    // Sprite pixels that make one UI unit at scale 1.
    float GetReferencePixelsPerUnit() const { return _referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value) { _referencePixelsPerUnit = value > 0.0f ? value : 100.0f; }
    // Camera for camera-space and world-space canvases (supplied by the renderer), null for overlays.
    const IUiEventCamera* GetWorldCamera() const { return _worldCamera.get(); }
    void SetWorldCamera(std::shared_ptr<const IUiEventCamera> camera) { _worldCamera = std::move(camera); }
    // A renderer camera as the world camera (null clears it).
    void SetWorldCamera(Camera* camera);
    // Distance of a camera-space canvas in front of its camera, in metres.
    float GetPlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float metres) { _planeDistance = metres; }

    bool IsRootCanvas() const;
    Canvas& RootCanvas();
    RectTransform& GetRectTransform();
    // The camera events on this canvas go through: null for overlays.
    const IUiEventCamera* EventCamera();

    // Fits a root overlay canvas to the screen, lays its tree out and rebuilds its draw list.
    void UpdateCanvas(const Vector2& screenSize);
    const UiDrawList& DrawList() const { return _drawList; }
    // Active graphics in draw order as of the last update (raycasting walks the tree afresh).
    const std::vector<Graphic*>& DrawnGraphics() const { return _drawn; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Archive& archive) override;

private:
    void FitToScreen(const Vector2& screenSize);
    void PlaceInFrontOfCamera(const IUiEventCamera& camera);
    void BuildDrawList();

    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    float _scaleFactor = 1.0f;
    float _referencePixelsPerUnit = 100.0f;
    float _planeDistance = 100.0f;
    std::shared_ptr<const IUiEventCamera> _worldCamera;
    Ref<Camera> _worldCameraObject;
    UiDrawList _drawList;
    std::vector<Graphic*> _drawn;
    UiSystem* _system = nullptr;
};

} // namespace Engine
