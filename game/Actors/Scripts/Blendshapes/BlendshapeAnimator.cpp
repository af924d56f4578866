/*
 * Each pass walks the targets; a target reads its driver's local transform and writes its weights
 * back through the animator. The name table is built from the mesh on the first pass that finds
 * one, and until then lookups give -1 and nothing is written. Weights run from 0 to 1 in this code
 * and become 0 to 100 only where they meet the renderer.
 */
#include "Actors/Scripts/Blendshapes/BlendshapeAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(BlendshapeAnimator)

void BlendshapeTarget::Serialize(Engine::Archive& archive)
{
    archive.Field("_target", _target);
    archive.Field("_inversePosition", _inversePosition);
    archive.Field("_inverseScale", _inverseScale);
    archive.Field("_positionX", _positionX);
    archive.Field("_positionY", _positionY);
    archive.Field("_positionZ", _positionZ);
    archive.Field("_scaleX", _scaleX);
    archive.Field("_scaleY", _scaleY);
    archive.Field("_scaleZ", _scaleZ);
}

// Without a driver the shapes keep their last weights; they are not reset to 0. If two components
// name the same shape, the later one in this order wins.
void BlendshapeTarget::UpdateBlendshapes(BlendshapeAnimator& blendshapeAnimator) const
{
    const Engine::Transform* driver = _target.Get();
    if (driver == nullptr)
        return;
    const Engine::Vector3 position = driver->GetLocalPosition();
    const Engine::Vector3 scale = driver->GetLocalScale();
    TryUpdateBlendshape(blendshapeAnimator, _positionX, position.x, _inversePosition);
    TryUpdateBlendshape(blendshapeAnimator, _positionY, position.y, _inversePosition);
    TryUpdateBlendshape(blendshapeAnimator, _positionZ, position.z, _inversePosition);
    TryUpdateBlendshape(blendshapeAnimator, _scaleX, scale.x, _inverseScale);
    TryUpdateBlendshape(blendshapeAnimator, _scaleY, scale.y, _inverseScale);
    TryUpdateBlendshape(blendshapeAnimator, _scaleZ, scale.z, _inverseScale);
}

void BlendshapeTarget::TryUpdateBlendshape(BlendshapeAnimator& blendshapeAnimator, const std::string& name, float value,
                                           bool inverse)
{
    // The sign is dropped, so -0.3 and 0.3 both give 0.3, and 2.5 gives 1. Inverted, a scale of
    // 0.4 gives 0.6; with Weight at 0.5 that is stored as 0.3 and reaches the renderer as 30.
    float w = std::min(std::fabs(value), 1.0f);
    if (inverse)
        w = 1.0f - w;
    if (name.empty() || blendshapeAnimator.GetBlendshapeID(name) < 0)
        return;
    blendshapeAnimator.SetBlendShape(name, w * blendshapeAnimator.Weight());
}

void BlendshapeAnimator::Serialize(Engine::Archive& archive)
{
    archive.Field("_inLateUpdate", _inLateUpdate);
    archive.Field("_renderer", _renderer);
    archive.Field("_blendshapes", _blendshapes);
    archive.Field("_weight", _weight);
}

void BlendshapeAnimator::Update()
{
    if (!_inLateUpdate)
        Animate();
}

void BlendshapeAnimator::LateUpdate()
{
    if (_inLateUpdate)
        Animate();
}

void BlendshapeAnimator::Animate()
{
    // Tried on every pass because the mesh may arrive later; once the table exists this returns at
    // once.
    TryInitializeDict();
    for (const BlendshapeTarget& target : _blendshapes)
        target.UpdateBlendshapes(*this);
}

std::map<std::string, int> BlendshapeAnimator::BuildNameTable(std::span<const std::string> names,
                                                              const std::string& owner)
{
    std::map<std::string, int> table;
    // emplace leaves an existing entry alone: the names A, B, A give A 0 and B 1, and index 2
    // cannot be reached by name.
    for (size_t i = 0; i < names.size(); ++i)
        if (!table.emplace(names[i], static_cast<int>(i)).second)
            Engine::Log::Warning("[BlendshapeAnimator] '{}' has the blend shape '{}' twice; index {} is skipped", owner,
                                 names[i], i);
    return table;
}

void BlendshapeAnimator::TryInitializeDict()
{
    // The table is kept once built, so the renderer has to be set before the first pass that finds
    // a mesh.
    if (_blendshapeIDs)
        return;
    const Engine::SkinnedMeshRenderer* renderer = _renderer.Get();
    std::shared_ptr<Engine::Mesh> mesh = renderer != nullptr ? renderer->SharedMesh() : nullptr;
    if (!mesh)
        return;
    std::vector<std::string> names;
    for (int i = 0; i < mesh->BlendShapeCount(); ++i)
        names.push_back(mesh->GetBlendShapeName(i));
    // A mesh without blend shapes still stores an empty table, which counts as built and stops the
    // scan from repeating each frame.
    _blendshapeIDs = BuildNameTable(names, GetGameObject().GetName());
}

int BlendshapeAnimator::GetBlendshapeID(const std::string& name) const
{
    if (!_blendshapeIDs || name.empty())
        return -1;
    auto it = _blendshapeIDs->find(name);
    return it != _blendshapeIDs->end() ? it->second : -1;
}

void BlendshapeAnimator::SetBlendShape(const std::string& name, float value)
{
    int index = GetBlendshapeID(name);
    if (index < 0)
        return;
    if (Engine::SkinnedMeshRenderer* renderer = _renderer.Get())
        renderer->SetBlendShapeWeight(index, value * 100.0f);
}

float BlendshapeAnimator::GetBlendShape(const std::string& name) const
{
    int index = GetBlendshapeID(name);
    const Engine::SkinnedMeshRenderer* renderer = _renderer.Get();
    if (index < 0 || renderer == nullptr)
        return 0.0f;
    // Undoes the factor of 100 in SetBlendShape. A result of 0 can also mean an unknown name or no
    // renderer.
    return renderer->GetBlendShapeWeight(index) / 100.0f;
}
