#pragma once
// What is there to render, independent of any GPU: the enabled cameras, renderers and lights of
// the loaded scenes (they register themselves while enabled), the screen size, global shader
// values and keywords, ambient light, and the shared render assets. Exists without a GL context,
// so cameras, bounds and frustum tests (culling groups) work in tests and headless runs.
// Attached to the Runtime on first use (RenderWorld::Of); main thread only.

#include "engine/math/Color.h"
#include "engine/render/assets/PropertySheet.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/runtime/Runtime.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class Camera;
class GameObject;
class InstancedDrawGroup;
class Renderer;
class Light;
class Transform;

// A listed renderer's object and transform, which stay the same while it lives.
struct RendererPlace
{
    GameObject* Object = nullptr;
    Transform* Frame = nullptr;

    // Asks for what culling reads of the two: the object's transform pointer and its active flag and
    // layer, the transform's world matrix, dirty flag and version. The byte offsets follow the two
    // classes' layouts; were they to drift, only the walks' speed would suffer.
    void Prefetch() const
    {
        const char* object = reinterpret_cast<const char*>(Object);
        __builtin_prefetch(object + 88);
        __builtin_prefetch(object + 164);
        const char* frame = reinterpret_cast<const char*>(Frame);
        __builtin_prefetch(frame + 96);
        __builtin_prefetch(frame + 160);
        __builtin_prefetch(frame + 199);
    }
};

struct RenderSettings
{
    Color AmbientColor{0.42f, 0.45f, 0.52f, 1.0f}; // added to every lit surface
    bool Fog = false;
    Color FogColor{0.6f, 0.7f, 0.8f, 1.0f};
    float FogStart = 50.0f; // metres from the camera
    float FogEnd = 300.0f;
    bool InvertCulling = false; // mirrors (reflection cameras) flip front and back faces
};

class RenderWorld : public IRuntimeSubsystem
{
public:
    explicit RenderWorld(Runtime& runtime);
    ~RenderWorld() override;

    // The runtime's render world, attached when missing.
    static RenderWorld& Of(Runtime& runtime);
    // Null when the runtime has none (during teardown, or before first use).
    static RenderWorld* Find(const Runtime& runtime);

    Runtime& GetRuntime() const { return _runtime; }
    RenderAssets& Assets() { return _assets; }

    // Cameras in registration order; the main camera is the first enabled one tagged "MainCamera".
    const std::vector<Camera*>& Cameras() const { return _cameras; }
    Camera* MainCamera() const;
    const std::vector<Renderer*>& Renderers() const { return _renderers; }
    // Each listed renderer's object and transform, at its index in Renderers(): walks over every
    // renderer ask for the renderer, its object and its transform ahead at once, where reading them
    // through the renderer would wait for each in turn.
    const std::vector<RendererPlace>& RendererPlaces() const { return _rendererPlaces; }
    // Asks for what a walk over every renderer reads of the one at `index` (its fields, object and
    // transform), if there is one: the walks call it some steps ahead of their turn.
    void PrefetchRenderer(size_t index) const;
    // The second step of that: what the renderer at `index` reads of other objects, which its own fields
    // name (call it some steps after PrefetchRenderer for the same index, once those have come).
    void PrefetchRendererLinks(size_t index) const;
    const std::vector<Light*>& Lights() const { return _lights; }
    // The brightest enabled directional light, or null.
    Light* MainLight() const;

    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(Renderer& renderer);
    void Unregister(Renderer& renderer);
    void Register(Light& light);
    void Unregister(Light& light);
    // Instanced draw groups in registration order (they register themselves while they live).
    const std::vector<InstancedDrawGroup*>& DrawGroups() const { return _drawGroups; }
    void Register(InstancedDrawGroup& group);
    void Unregister(InstancedDrawGroup& group);

    // Size of the screen (window drawable or headless frame) in pixels.
    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    void SetScreenSize(int width, int height);

    RenderSettings& Settings() { return _settings; }
    PropertySheet& Globals() { return _globals; }
    void SetGlobalFloat(std::string_view name, float value);
    void SetGlobalVector(std::string_view name, const Vector4& value);
    void SetGlobalColor(std::string_view name, const Color& value);
    void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture);
    void EnableGlobalKeyword(std::string_view keyword);
    void DisableGlobalKeyword(std::string_view keyword);
    bool IsGlobalKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& GlobalKeywords() const { return _globalKeywords; }
    // The ShaderKeywordSet id of the global keywords.
    int GlobalKeywordSetId() const { return _globalKeywordSet; }

private:
    Runtime& _runtime;
    RenderAssets _assets;
    std::vector<Camera*> _cameras;
    std::vector<Renderer*> _renderers;
    std::vector<RendererPlace> _rendererPlaces;
    std::vector<Light*> _lights;
    std::vector<InstancedDrawGroup*> _drawGroups;
    int _screenWidth = 1280;
    int _screenHeight = 720;
    RenderSettings _settings;
    PropertySheet _globals;
    std::vector<std::string> _globalKeywords;
    int _globalKeywordSet = 0; // ShaderKeywordSet id of _globalKeywords
};

} // namespace Engine
