#pragma once
// A point of view the renderer draws from: perspective (vertical field of view in degrees) or
// orthographic, clip planes in metres, what to clear to, which layers it sees, where on the
// screen (normalised rect) or into which render texture it draws, and the order among cameras
// (lower depth first). Gives its matrices in the engine's convention (left-handed view space,
// clip depth 0..1), frustum planes, and conversions between world, viewport (0..1) and screen
// (pixels, origin bottom-left) space. Works without a GPU. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <utility>

namespace Engine
{

class RenderTexture;
class Runtime;

enum class CameraClearFlags
{
    Skybox = 1, // no sky yet: clears to the background colour
    SolidColor = 2,
    Depth = 3,
    Nothing = 4,
};

enum class CameraType
{
    Game = 1,
    SceneView = 2,
    Preview = 4,
    VR = 8,
    Reflection = 16,
};

std::span<const std::pair<CameraClearFlags, const char*>> EnumNames(CameraClearFlags);

class Camera : public Behaviour
{
public:
    static constexpr bool UniqueComponent = true;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* Main(Runtime& runtime);

    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Archive& archive) override;

    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return _near; }
    void SetNearClipPlane(float metres);
    float FarClipPlane() const { return _far; }
    void SetFarClipPlane(float metres);
    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float halfHeight) { _orthographicSize = halfHeight; }
    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    const Color& BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& color) { _backgroundColor = color; }
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    uint32_t CullingMask() const { return _cullingMask; }
    void SetCullingMask(uint32_t mask) { _cullingMask = mask; }
    CameraType GetCameraType() const { return _cameraType; }
    void SetCameraType(CameraType type) { _cameraType = type; }
    // Normalised viewport rectangle on the target (0,0,1,1 is all of it).
    const Rect& GetRect() const { return _rect; }
    void SetRect(const Rect& rect) { _rect = rect; }
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return _targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { _targetTexture = std::move(texture); }

    // Pipeline wishes of this camera (read by render features).
    bool RequiresDepthTexture = false;
    bool RequiresOpaqueTexture = false;
    bool RenderShadows = true;
    int RendererIndex = -1;
    bool UseOcclusionCulling = true;

    // Size of the target: the render texture, else the screen.
    int TargetWidth() const;
    int TargetHeight() const;
    // The viewport in pixels on the target.
    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    // Width over height of the viewport, unless set.
    float Aspect() const;
    void SetAspect(float aspect) { _aspectOverride = aspect; }
    void ResetAspect() { _aspectOverride.reset(); }

    // World to camera space (+Z forward); follows the transform unless set.
    Matrix4x4 WorldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4& matrix) { _viewOverride = matrix; }
    void ResetWorldToCameraMatrix() { _viewOverride.reset(); }
    Matrix4x4 CameraToWorldMatrix() const;
    // Camera space to clip space (depth 0..1); from the lens settings unless set.
    Matrix4x4 ProjectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& matrix) { _projectionOverride = matrix; }
    void ResetProjectionMatrix() { _projectionOverride.reset(); }
    Matrix4x4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }
    // The projection as GL expects it (clip depth -1..1).
    Matrix4x4 GpuProjectionMatrix() const;
    static Matrix4x4 ToGpuProjection(const Matrix4x4& projection);
    // This camera's projection with its near plane replaced by `clipPlane` (camera space, a.x + b.y + c.z + d
    // >= 0 kept), far plane bent to keep depth in 0..1: mirrors cut away what lies behind them with it.
    Matrix4x4 CalculateObliqueMatrix(const Vector4& clipPlane) const;
    static Matrix4x4 CalculateObliqueMatrix(const Matrix4x4& projection, const Vector4& clipPlane);

    // Left, right, bottom, top, near, far; normals point inside.
    std::array<Plane, 6> CalculateFrustumPlanes() const;
    bool IsVisible(const Bounds& worldBounds) const;

    // x, y in 0..1 over the viewport, z = distance in front of the camera in metres.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // x, y in pixels on the target, z as above.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the point, direction normalised.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    // Copies lens, clear, mask, rect, depth and target settings (not the transform).
    void CopyFrom(const Camera& other);
    // Renders this camera now (also when disabled), into its target; needs a RenderSystem.
    void Render();

private:
    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    bool _orthographic = false;
    float _orthographicSize = 5.0f;
    CameraClearFlags _clearFlags = CameraClearFlags::Skybox;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float _depth = 0.0f;
    uint32_t _cullingMask = 0xffffffffu;
    CameraType _cameraType = CameraType::Game;
    Rect _rect{0.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<RenderTexture> _targetTexture;
    std::optional<float> _aspectOverride;
    std::optional<Matrix4x4> _viewOverride;
    std::optional<Matrix4x4> _projectionOverride;
};

} // namespace Engine
