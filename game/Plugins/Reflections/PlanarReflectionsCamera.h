#pragma once
// Gives water and floor shaders a mirror image of the scene: before each camera renders, the one shared
// reflection camera is put at that camera's mirror image across a plane (through `target`, facing its up
// axis; the world's ground plane without one), renders the scene once from there into this component's
// texture with an oblique near plane on the mirror (so nothing below it shows) and the winding reversed,
// and the texture is published as the global "_PlanarReflectionTexture" (and given to `receivers`). A scene
// component; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector.h"

#include <memory>
#include <vector>

namespace Engine
{
class Camera;
class GameObject;
class RenderContext;
class RenderTexture;
class Renderer;
} // namespace Engine

// The reflection texture's size against the camera's: 1, 0.5, 0.33, 0.25; any other value counts as 0.5.
enum class ResolutionMulltiplier
{
    Full = 0,
    Half = 1,
    Third = 2,
    Quarter = 3,
};

struct PlanarReflectionSettings
{
    ResolutionMulltiplier m_ResolutionMultiplier = ResolutionMulltiplier::Third;
    // Metres the clip plane is pushed along the plane normal, so geometry touching the mirror is kept.
    float m_ClipPlaneOffset = 0.07f;
    uint32_t m_ReflectLayers = 0xffffffffu;
    bool m_Shadows = false;

    void Serialize(Engine::Archive& archive);
};

class PlanarReflectionsCamera final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Raised just before each reflection render, with the reflection camera.
    static Engine::Event<Engine::RenderContext&, Engine::Camera&>& BeginPlanarReflections();

    // The mirror across the plane (nx, ny, nz, w), w = -(n . p).
    static Engine::Matrix4x4 CalculateReflectionMatrix(const Engine::Vector4& plane);
    // The plane through `position` with `normal` in `camera`'s view space, pushed by `clipPlaneOffset` along
    // the normal; (direction, -(point . direction)).
    static Engine::Vector4 CameraSpacePlane(const Engine::Matrix4x4& worldToCamera, const Engine::Vector3& position,
                                            const Engine::Vector3& normal, float sideSign, float clipPlaneOffset);
    float GetScaleValue() const;

    // This component's texture; null until the first reflection render.
    const std::shared_ptr<Engine::RenderTexture>& ReflectionTexture() const { return _reflectionTexture; }
    // The shared camera, null until first used.
    static Engine::Camera* ReflectionCamera();

private:
    // Whether any surface showing the mirror lies in the camera's view.
    bool ShownTo(const Engine::Camera& camera) const;
    void ExecutePlanarReflections(Engine::RenderContext& context, Engine::Camera& camera);
    void UpdateReflectionCamera(Engine::Camera& real);
    void EnsureTexture(const Engine::Camera& real);
    void Cleanup();

    PlanarReflectionSettings m_settings;
    Engine::Ref<Engine::GameObject> target;
    // Shift of the plane along world up from the target's position, metres.
    float m_planeOffset = 0.0f;
    // Renderers that show this component's reflection rather than the global one, which the last component to
    // render leaves behind: a scene with two mirrors gives each its own.
    std::vector<Engine::Ref<Engine::Renderer>> receivers;

    std::shared_ptr<Engine::RenderTexture> _reflectionTexture;
    Engine::ScopedConnection _hook;
};
