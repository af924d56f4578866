#include "Plugins/Flexmesh/FlexmeshRenderer.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/serialization/Archive.h"

#include <stdexcept>

namespace VLM::Flexmesh
{

BIRDTOWN_REGISTER_COMPONENT(FlexmeshRenderer)

FlexmeshRenderer::FlexmeshRenderer() = default;
FlexmeshRenderer::~FlexmeshRenderer() = default;

void FlexmeshRenderer::Serialize(Engine::Archive& archive)
{
    archive.Field("autoInitialize", autoInitialize);
    archive.Field("skinNormals", skinNormals);
    archive.Field("skinTangents", skinTangents);
}

void FlexmeshRenderer::Awake()
{
    if (autoInitialize)
        Initialize();
    _awakeWasPassed = true;
}

void FlexmeshRenderer::OnEnable() {}
void FlexmeshRenderer::OnDisable() {}
void FlexmeshRenderer::OnDestroy() {}

bool FlexmeshRenderer::Initialize()
{
    return _initialized;
}

bool FlexmeshRenderer::GetGpuCopy(std::shared_ptr<Engine::Mesh>& store, int& subMesh) const
{
    store.reset();
    subMesh = -1;
    return false;
}

void FlexmeshRenderer::SetBlendShapeWeight(int, float)
{
    if (!_hasBlendShapes)
        throw std::logic_error("This FlexmeshRenderer does not have blendshapes.");
}

} // namespace VLM::Flexmesh
