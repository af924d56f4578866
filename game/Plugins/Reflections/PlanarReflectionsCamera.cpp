/*
 * Draws the scene mirrored in a plane into a texture before a camera renders, and hands that
 * texture to the surfaces that show it. While enabled, each component listens for cameras about to
 * render. For one that can see the mirror, it sets up a shared reflection camera from the viewing
 * camera, hides the showing surfaces, renders, restores the state and publishes the texture. The
 * camera is shared by all components and made on demand, while each component owns its texture
 * until Cleanup().
 */
#include "Plugins/Reflections/PlanarReflectionsCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/GeometryUtility.h"
#include "engine/math/Quaternion.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/MaterialPropertyBlock.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(PlanarReflectionsCamera)

namespace
{

// One camera for every component: each renders its own reflection with it in turn.
Engine::Ref<Engine::Camera> gReflectionCamera;

// Saves the render state a reflection render changes and puts it back afterwards.
struct PlanarReflectionSettingData
{
    // Fog is captured at construction, so the object must be created before Set() changes it, and
    // Restore() must follow the render.
    explicit PlanarReflectionSettingData(Engine::RenderSettings& settings) : Settings(settings), Fog(settings.Fog) {}

    void Set()
    {
        // The mirror turns the winding over, so the faces to cull swap.
        Settings.InvertCulling = true;
        Settings.Fog = false;
    }

    void Restore()
    {
        Settings.InvertCulling = false;
        Settings.Fog = Fog;
    }

    Engine::RenderSettings& Settings;
    bool Fog;
};

} // namespace

void PlanarReflectionSettings::Serialize(Engine::Archive& archive)
{
    archive.Field("m_ResolutionMultiplier", m_ResolutionMultiplier);
    archive.Field("m_ClipPlaneOffset", m_ClipPlaneOffset);
    archive.Field("m_ReflectLayers", m_ReflectLayers);
    archive.Field("m_Shadows", m_Shadows);
}

void PlanarReflectionsCamera::Serialize(Engine::Archive& archive)
{
    archive.Field("m_settings", m_settings);
    archive.Field("target", target);
    archive.Field("m_planeOffset", m_planeOffset);
    archive.Field("receivers", receivers);
}

// A single event shared by all components, created on first use. It is raised just before the
// reflection renders, when the camera is set up and the render settings are already switched, so
// subscribers see the final state.
Engine::Event<Engine::RenderContext&, Engine::Camera&>& PlanarReflectionsCamera::BeginPlanarReflections()
{
    static Engine::Event<Engine::RenderContext&, Engine::Camera&> event;
    return event;
}

// Null until some component has rendered a reflection, and again after a Cleanup().
Engine::Camera* PlanarReflectionsCamera::ReflectionCamera()
{
    return gReflectionCamera.Get();
}

void PlanarReflectionsCamera::OnEnable()
{
    auto* renderer = GetRuntime().GetSubsystem<Engine::RenderSystem>();
    // Without a render system there is nothing to subscribe to, and the component stays idle until
    // it is enabled again.
    if (renderer == nullptr)
        return;
    _hook = renderer->BeginCameraRendering.Subscribe([this](Engine::RenderContext& context, Engine::Camera& camera)
                                                     { ExecutePlanarReflections(context, camera); });
}

void PlanarReflectionsCamera::OnDisable()
{
    Cleanup();
}

void PlanarReflectionsCamera::OnDestroy()
{
    Cleanup();
}

// Gives the factor for each side of the texture, so Half means a quarter of the pixels. Third is
// 0.33, not an exact third: 1920 pixels give 633 at a render scale of 1.
float PlanarReflectionsCamera::GetScaleValue() const
{
    switch (m_settings.m_ResolutionMultiplier)
    {
    case ResolutionMulltiplier::Full:
        return 1.0f;
    case ResolutionMulltiplier::Half:
        return 0.5f;
    case ResolutionMulltiplier::Third:
        return 0.33f;
    case ResolutionMulltiplier::Quarter:
        return 0.25f;
    }
    // Reached when the stored number matches none of the enumerators; it is treated as Half.
    return 0.5f;
}

// Mirrors a point p as p - 2 * (n·p + w) * n, for a plane whose points satisfy n·p + w = 0. The
// normal must have unit length, or the result is scaled as well. For the plane y = 2, n is (0, 1,
// 0) and w is -2, so m[1][1] is -1 and m[3][1] is 4: a point at height 5 lands at -5 + 4 = -1.
Engine::Matrix4x4 PlanarReflectionsCamera::CalculateReflectionMatrix(const Engine::Vector4& plane)
{
    const float nx = plane.x, ny = plane.y, nz = plane.z, w = plane.w;
    Engine::Matrix4x4 m(1.0f);
    // glm is column-major: m[column][row].
    m[0][0] = 1.0f - 2.0f * nx * nx;
    m[1][0] = -2.0f * nx * ny;
    m[2][0] = -2.0f * nx * nz;
    m[3][0] = -2.0f * w * nx;
    m[0][1] = -2.0f * ny * nx;
    m[1][1] = 1.0f - 2.0f * ny * ny;
    m[2][1] = -2.0f * ny * nz;
    m[3][1] = -2.0f * w * ny;
    m[0][2] = -2.0f * nz * nx;
    m[1][2] = -2.0f * nz * ny;
    m[2][2] = 1.0f - 2.0f * nz * nz;
    m[3][2] = -2.0f * w * nz;
    m[0][3] = 0.0f;
    m[1][3] = 0.0f;
    m[2][3] = 0.0f;
    m[3][3] = 1.0f;
    return m;
}

// Returns the plane as (normal, distance term) in camera space, where a point q on it gives
// dot(normal, q) + w = 0. With an identity matrix, a position at height 2, an upward normal, an
// offset of 0.5 and a sign of 1, the result is (0, 1, 0, -2.5). A `sideSign` of -1 turns the plane
// to face the other way.
Engine::Vector4 PlanarReflectionsCamera::CameraSpacePlane(const Engine::Matrix4x4& worldToCamera,
                                                          const Engine::Vector3& position,
                                                          const Engine::Vector3& normal, float sideSign,
                                                          float clipPlaneOffset)
{
    const Engine::Vector3 offsetPosition = position + normal * clipPlaneOffset;
    const Engine::Vector4 point = worldToCamera * Engine::Vector4(offsetPosition, 1.0f);
    const Engine::Vector3 cameraPoint = Engine::Vector3(point) / point.w;
    // The fourth component is 0 because a normal is a direction: the camera's translation must not
    // move it.
    Engine::Vector3 direction = Engine::Vector3(worldToCamera * Engine::Vector4(normal, 0.0f));
    const float length = glm::length(direction);
    // A normal too short to normalise becomes zero, which avoids dividing by nearly nothing.
    direction = length > 1e-5f ? direction / length : Engine::Vector3(0.0f);
    direction *= sideSign;
    return {direction, -glm::dot(cameraPoint, direction)};
}

bool PlanarReflectionsCamera::ShownTo(const Engine::Camera& camera) const
{
    // A mirror out of the camera's view would cost a whole render of the scene for nothing. The surfaces that
    // show it are its receivers and the target's own renderer; with none of them, it renders whenever asked.
    const std::array<Engine::Plane, 6> frustum = camera.CalculateFrustumPlanes();
    bool any = false;
    auto visible = [&](const Engine::Renderer* shown)
    {
        if (shown == nullptr || !shown->IsEnabled() || !shown->GetGameObject().ActiveInHierarchy())
            return false;
        // Set before the frustum test, so `any` means that a usable surface exists, whether or not
        // it is in view. Disabled or inactive surfaces don't count.
        any = true;
        return Engine::GeometryUtility::TestPlanesAABB(frustum, shown->GetBounds());
    };
    for (const Engine::Ref<Engine::Renderer>& receiver : receivers)
        if (visible(receiver.Get()))
            return true;
    if (Engine::GameObject* plane = target.Get())
        if (visible(plane->GetComponent<Engine::Renderer>()))
            return true;
    // Reached when no surface was in view. If usable ones exist, they are all outside the frustum
    // and the render is skipped; if there are none, there is nothing to judge by and the mirror is
    // rendered.
    return !any;
}

void PlanarReflectionsCamera::ExecutePlanarReflections(Engine::RenderContext& context, Engine::Camera& camera)
{
    const Engine::CameraType kind = camera.GetCameraType();
    // The shared camera is typed Reflection in UpdateReflectionCamera(), so it can't set off a
    // reflection of its own here and recurse.
    if (kind == Engine::CameraType::Reflection || kind == Engine::CameraType::Preview)
        return;
    if (!ShownTo(camera))
        return;
    UpdateReflectionCamera(camera);
    Engine::Camera* reflection = gReflectionCamera.Get();
    if (reflection == nullptr)
        return;
    EnsureTexture(camera);
    // The texture is missing when the camera's scaled size comes to zero pixels; then nothing has
    // been hidden or switched yet, so leaving is harmless.
    if (!_reflectionTexture)
        return;
    reflection->SetTargetTexture(_reflectionTexture);

    // The surfaces showing the mirror stay out of it: lying on the mirror plane they would cover what they
    // reflect with themselves, and they would read the texture being drawn.
    std::vector<Engine::Renderer*> hidden;
    // Records just the renderers it switches off itself. One that was already forced off is left
    // out of `hidden`, so the loop after the render doesn't turn it back on. A target that is also
    // listed as a receiver is entered once.
    auto hide = [&](Engine::Renderer* shown)
    {
        if (shown != nullptr && !shown->ForceRenderingOff() &&
            std::find(hidden.begin(), hidden.end(), shown) == hidden.end())
        {
            shown->SetForceRenderingOff(true);
            hidden.push_back(shown);
        }
    };
    for (const Engine::Ref<Engine::Renderer>& receiver : receivers)
        hide(receiver.Get());
    if (Engine::GameObject* plane = target.Get())
        hide(plane->GetComponent<Engine::Renderer>());

    Engine::RenderWorld& world = Engine::RenderWorld::Of(GetRuntime());
    PlanarReflectionSettingData state(world.Settings());
    // From here to Restore() the settings of the whole render world are changed, so an early
    // return in between would leave other cameras with inverted culling and no fog.
    state.Set();
    BeginPlanarReflections().Invoke(context, *reflection);
    reflection->Render();
    state.Restore();
    for (Engine::Renderer* shown : hidden)
        shown->SetForceRenderingOff(false);
    // The global name holds whichever reflection was drawn last. With several mirrors that would
    // be the wrong one for some, so each receiver also gets its own texture through its property
    // block, which is read first and written back with the texture added.
    world.SetGlobalTexture("_PlanarReflectionTexture", _reflectionTexture);
    for (const Engine::Ref<Engine::Renderer>& receiver : receivers)
        if (Engine::Renderer* shown = receiver.Get())
        {
            Engine::MaterialPropertyBlock block;
            shown->GetPropertyBlock(block);
            block.SetTexture(Engine::Shader::PropertyToID("_PlanarReflectionTexture"), _reflectionTexture);
            shown->SetPropertyBlock(block);
        }
}

void PlanarReflectionsCamera::UpdateReflectionCamera(Engine::Camera& real)
{
    if (!gReflectionCamera)
    {
        Engine::GameObject& holder = GetGameObject().GetScene().CreateGameObject("Planar Reflections");
        holder.GetTransform().SetPositionAndRotation(GetTransform().GetPosition(), GetTransform().GetRotation());
        auto* created = holder.AddComponent<Engine::Camera>();
        // Rendered only on demand, below; a disabled camera is not one of the frame's cameras.
        created->SetEnabled(false);
        gReflectionCamera = created;
    }
    Engine::Camera& reflection = *gReflectionCamera.Get();

    // Without a target the mirror is the world's ground plane, y = 0 facing up, and
    // `m_planeOffset` is not used.
    Engine::Vector3 point(0.0f);
    Engine::Vector3 normal(0.0f, 1.0f, 0.0f);
    if (Engine::GameObject* plane = target.Get())
    {
        point = plane->GetTransform().GetPosition() + Engine::Vector3(0.0f, 1.0f, 0.0f) * m_planeOffset;
        normal = plane->GetTransform().Up();
    }

    // Copying comes first, since the settings below are meant to replace what it brings over from
    // the viewing camera.
    reflection.CopyFrom(real);
    reflection.SetCameraType(Engine::CameraType::Reflection);
    reflection.SetDepth(-10.0f);
    reflection.UseOcclusionCulling = false;
    reflection.RenderShadows = m_settings.m_Shadows;
    reflection.RequiresDepthTexture = false;
    reflection.RequiresOpaqueTexture = false;
    reflection.RendererIndex = 1;

    // Subtracting the offset moves the mirror plane along its normal: with a point at height 2, an
    // upward normal and an offset of 0.1, w is -2.1 and the plane lies at height 2.1.
    const float w = -glm::dot(normal, point) - m_settings.m_ClipPlaneOffset;
    const Engine::Matrix4x4 mirror = CalculateReflectionMatrix({normal, w});

    const Engine::Transform& eye = real.GetTransform();
    Engine::Vector3 forward = eye.Forward();
    // Flips the view direction vertically, so a camera looking down along (0, -0.6, 0.8) has a
    // reflection looking up along (0, 0.6, 0.8).
    forward.y = -forward.y;
    Engine::Transform& reflected = reflection.GetTransform();
    reflected.SetRotation(Engine::LookRotation(forward, Engine::Vector3(0.0f, 1.0f, 0.0f)));
    // The mirror is on the right, so a world point is reflected first and then seen through the
    // viewing camera. This must be set before the clip plane below, which reads the matrix back.
    reflection.SetWorldToCameraMatrix(real.WorldToCameraMatrix() * mirror);

    // The oblique projection puts the near plane on the mirror, so geometry behind the mirror does
    // not show up in the reflection. The point is lowered by 0.1 first, leaving a small margin
    // around the surface.
    const Engine::Vector4 clipPlane =
        CameraSpacePlane(reflection.WorldToCameraMatrix(), point - Engine::Vector3(0.0f, 0.1f, 0.0f), normal, 1.0f,
                         m_settings.m_ClipPlaneOffset);
    reflection.SetProjectionMatrix(real.CalculateObliqueMatrix(clipPlane));
    reflection.SetCullingMask(m_settings.m_ReflectLayers);
    const Engine::Vector3 position = eye.GetPosition();
    // Mirrors the height about the plane's point: an eye at 5 over a plane at 2 goes to 2 * 2 - 5
    // = -1.
    reflected.SetPosition({position.x, 2.0f * point.y - position.y, position.z});
}

// Makes the texture once and keeps it until Cleanup(), sized from the camera it was first made
// for. A 1920x1080 view at a render scale of 0.8 and Half gives 768x432.
void PlanarReflectionsCamera::EnsureTexture(const Engine::Camera& real)
{
    if (_reflectionTexture)
        return;
    float renderScale = 1.0f;
    if (auto* renderer = GetRuntime().GetSubsystem<Engine::RenderSystem>())
        renderScale = renderer->Pipeline().RenderScale;
    const float factor = GetScaleValue();
    const int width = static_cast<int>(static_cast<float>(real.PixelWidth()) * renderScale * factor);
    const int height = static_cast<int>(static_cast<float>(real.PixelHeight()) * renderScale * factor);
    if (width <= 0 || height <= 0)
        return;
    // The packed float format has no alpha but takes half the memory of RGBAHalf, which is the
    // fallback where it can't be rendered to.
    const Engine::TextureFormat format =
        Engine::GraphicsDevice::SupportsRenderTextureFormat(Engine::TextureFormat::R11G11B10Float)
            ? Engine::TextureFormat::R11G11B10Float
            : Engine::TextureFormat::RGBAHalf;
    _reflectionTexture = Engine::RenderTexture::GetTemporary(width, height, 16, format);
}

void PlanarReflectionsCamera::Cleanup()
{
    // The hook goes first, so no camera can start a new reflection while its parts are being taken
    // down. A second run, as when OnDestroy() follows OnDisable(), finds this component's hook and
    // texture already gone.
    _hook.Reset();
    if (Engine::Camera* reflection = gReflectionCamera.Get())
    {
        // Detached before the texture is released below, so the camera doesn't keep a target that
        // went back to the pool. The camera is shared, so this removes it for the other components
        // too; the next one to render makes a new one in UpdateReflectionCamera().
        reflection->SetTargetTexture(nullptr);
        Engine::Object::Destroy(&reflection->GetGameObject());
    }
    gReflectionCamera = {};
    if (_reflectionTexture)
    {
        Engine::RenderTexture::ReleaseTemporary(_reflectionTexture);
        _reflectionTexture.reset();
    }
}
