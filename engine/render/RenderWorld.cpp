/*
 * Keeps plain, non-owning lists of the objects that passes walk, plus the shader values and
 * keywords that apply to everything drawn. Objects add and remove themselves through the Register
 * and Unregister pairs, and must do so before they die, since the lists hold raw pointers.
 * Cameras, lights and draw groups sit in short lists that are searched and keep their order.
 * Renderers instead store their own index, which must stay in step with two parallel arrays.
 * Changes to the lists assert the main thread; there is no locking.
 */
#include "engine/render/RenderWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/render/InstancedDrawGroup.h"
#include "engine/render/InstancedDrawGroupInternals.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/assets/ShaderKeywordSet.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Light.h"
#include "engine/render/components/Renderer.h"

#include <algorithm>

namespace Engine
{

RenderWorld::RenderWorld(Runtime& runtime) : _runtime(runtime), _assets(runtime.Assets()) {}

// A renderer marked -1 returns early from Unregister. Draw groups have no stored index, so they
// get a flag of their own.
RenderWorld::~RenderWorld()
{
    // Components outliving the world (teardown order) must not reach back into it.
    for (Renderer* r : _renderers)
        r->_registeredIndex = -1;
    for (InstancedDrawGroup* group : _drawGroups)
        group->Internals().WorldGone = true;
}

RenderWorld& RenderWorld::Of(Runtime& runtime)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (RenderWorld* world = runtime.GetSubsystem<RenderWorld>())
        return *world;
    return runtime.AddSubsystem(std::make_unique<RenderWorld>(runtime));
}

RenderWorld* RenderWorld::Find(const Runtime& runtime)
{
    return runtime.GetSubsystem<RenderWorld>();
}

Camera* RenderWorld::MainCamera() const
{
    for (Camera* camera : _cameras)
        if (camera->GetGameObject().CompareTag("MainCamera"))
            return camera;
    return nullptr;
}

// The comparison is strict, so on equal intensity the light registered first wins: intensities 1,
// 2, 2 select the second light. Lights of other types are skipped however bright they are.
Light* RenderWorld::MainLight() const
{
    Light* best = nullptr;
    for (Light* light : _lights)
        if (light->GetType() == LightType::Directional &&
            (best == nullptr || light->GetIntensity() > best->GetIntensity()))
            best = light;
    return best;
}

// Registering twice is harmless. Order matters here because MainCamera takes the first match, and
// the removal below keeps the order of the remaining cameras.
void RenderWorld::Register(Camera& camera)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end())
        _cameras.push_back(&camera);
}

void RenderWorld::Unregister(Camera& camera)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    std::erase(_cameras, &camera);
}

// The index is taken before the push, so it names the slot about to be filled. An index of 0 or
// more means already listed. Both arrays must grow together, as slot i of one describes slot i of
// the other.
void RenderWorld::Register(Renderer& renderer)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (renderer._registeredIndex >= 0)
        return;
    renderer._registeredIndex = static_cast<int>(_renderers.size());
    _renderers.push_back(&renderer);
    _rendererPlaces.push_back({&renderer.GetGameObject(), &renderer.GetTransform()});
}

// An index past the end is ignored, so walks can ask ahead without checking: with 10 renderers, a
// walk at 5 looking 8 ahead asks for 13 and nothing happens.
void RenderWorld::PrefetchRenderer(size_t index) const
{
    if (index >= _renderers.size())
        return;
    _renderers[index]->PrefetchDrawFields();
    _renderers[index]->PrefetchCullFields();
    _rendererPlaces[index].Prefetch();
}

void RenderWorld::PrefetchRendererLinks(size_t index) const
{
    if (index < _renderers.size())
        _renderers[index]->PrefetchLinkedFields();
}

// Removal changes the order: taking A out of [A, B, C] leaves [C, B], with C now at index 0. A
// walk by index that removes as it goes would therefore miss the moved renderer.
void RenderWorld::Unregister(Renderer& renderer)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // The slot must really hold this renderer, otherwise a stale index would evict another one.
    int index = renderer._registeredIndex;
    if (index < 0 || index >= static_cast<int>(_renderers.size()) ||
        _renderers[static_cast<size_t>(index)] != &renderer)
        return;
    // Swap-back removal keeps this O(1) for scenes with many renderers.
    Renderer* last = _renderers.back();
    _renderers[static_cast<size_t>(index)] = last;
    _rendererPlaces[static_cast<size_t>(index)] = _rendererPlaces.back();
    last->_registeredIndex = index;
    _renderers.pop_back();
    _rendererPlaces.pop_back();
    // This has to come last: when the renderer is itself the final entry, the swap above has just
    // written its old index back.
    renderer._registeredIndex = -1;
}

void RenderWorld::Register(Light& light)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (std::find(_lights.begin(), _lights.end(), &light) == _lights.end())
        _lights.push_back(&light);
}

void RenderWorld::Unregister(Light& light)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    std::erase(_lights, &light);
}

void RenderWorld::Register(InstancedDrawGroup& group)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (std::find(_drawGroups.begin(), _drawGroups.end(), &group) == _drawGroups.end())
        _drawGroups.push_back(&group);
}

void RenderWorld::Unregister(InstancedDrawGroup& group)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    std::erase(_drawGroups, &group);
}

void RenderWorld::SetScreenSize(int width, int height)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // A minimised window can report 0 by 0; it is stored as 1 by 1, so a width to height ratio
    // stays finite.
    _screenWidth = std::max(1, width);
    _screenHeight = std::max(1, height);
}

void RenderWorld::SetGlobalFloat(std::string_view name, float value)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    _globals.SetFloat(Shader::PropertyToID(name), value);
}

void RenderWorld::SetGlobalVector(std::string_view name, const Vector4& value)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    _globals.SetVector(Shader::PropertyToID(name), value);
}

void RenderWorld::SetGlobalColor(std::string_view name, const Color& value)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    _globals.SetColor(Shader::PropertyToID(name), value);
}

void RenderWorld::SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    _globals.SetTexture(Shader::PropertyToID(name), std::move(texture));
}

void RenderWorld::EnableGlobalKeyword(std::string_view keyword)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // The set id is worked out again only when the list really changes, here and in
    // DisableGlobalKeyword, so readers can use the stored id without rebuilding it.
    if (IsGlobalKeywordEnabled(keyword))
        return;
    _globalKeywords.emplace_back(keyword);
    _globalKeywordSet = ShaderKeywordSet::Id(_globalKeywords);
}

void RenderWorld::DisableGlobalKeyword(std::string_view keyword)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (std::erase(_globalKeywords, std::string(keyword)) != 0)
        _globalKeywordSet = ShaderKeywordSet::Id(_globalKeywords);
}

bool RenderWorld::IsGlobalKeywordEnabled(std::string_view keyword) const
{
    return std::find(_globalKeywords.begin(), _globalKeywords.end(), keyword) != _globalKeywords.end();
}

} // namespace Engine
