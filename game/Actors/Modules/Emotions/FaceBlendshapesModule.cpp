/*
 * Turns a blend-shape enum value into a name, and the name into an index for each mesh, then
 * writes the weight to the first two skin renderers and, while the parts are merged, to the
 * batcher as well. Reads use the first renderer alone. Missing renderers, meshes and shapes are
 * skipped on writing and give 0 or -1 on reading.
 */
#include "Actors/Modules/Emotions/FaceBlendshapesModule.h"

#include "Actors/Modules/Emotions/EmotionType.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Plugins/VelmoraBatcher/SkinsBatcher.h"

#include "engine/render/assets/Mesh.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/serialization/Archive.h"

#include <array>
#include <string>

namespace
{
// The order must follow the FaceBlendshapes values, since the enum value is the index: Sad is 9
// and Names[9] is "Sad". A shape added to the enum needs its name at the same place here.
constexpr std::array<std::string_view, 28> Names{
    "BlinkLeft", "BlinkRight",  "Angry",       "Rage",         "Smile",     "Happy",      "Exstase",  "ForceEyeClose",
    "Cry",       "Sad",         "HurtLeftEye", "HurtRightEye", "LeftCheek", "RightCheek", "LipsLeft", "LipsRight",
    "Fat",       "O",           "U",           "EE",           "PP",        "A",          "CH",       "FF",
    "kk",        "TongueTease", "BrowsAngry",  "BrowsUp"};
} // namespace

std::string_view FaceBlendshapeName(FaceBlendshapes blendshape)
{
    // None is -1 and wraps to a huge index; the range test also turns other values outside the
    // table into an empty name.
    auto index = static_cast<size_t>(blendshape);
    return blendshape == FaceBlendshapes::None || index >= Names.size() ? std::string_view{} : Names[index];
}

FaceBlendshapes EmotionBlendshape(EmotionType type)
{
    switch (type)
    {
    case EmotionType::Angry:
        return FaceBlendshapes::Angry;
    case EmotionType::Happy:
        return FaceBlendshapes::Happy;
    case EmotionType::Sad:
        return FaceBlendshapes::Sad;
    default:
        return FaceBlendshapes::None;
    }
}

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(FaceBlendshapesModule)

Engine::SkinnedMeshRenderer* FaceBlendshapesModule::Face(size_t i) const
{
    if (_bodyReferences == nullptr || i >= _bodyReferences->SkinRenderers().size())
        return nullptr;
    return _bodyReferences->SkinRenderers()[i].Get();
}

int FaceBlendshapesModule::IndexIn(const Engine::SkinnedMeshRenderer& renderer, FaceBlendshapes blendshape)
{
    // The index is looked up on each call and not cached, so it stays right when a renderer is
    // given another mesh or the two faces order their shapes differently.
    std::string_view name = FaceBlendshapeName(blendshape);
    std::shared_ptr<Engine::Mesh> mesh = renderer.SharedMesh();
    return name.empty() || !mesh ? -1 : mesh->GetBlendShapeIndex(name);
}

void FaceBlendshapesModule::SetBlink(float value)
{
    SetBlendshapeValue(FaceBlendshapes::BlinkLeft, value);
    SetBlendshapeValue(FaceBlendshapes::BlinkRight, value);
}

void FaceBlendshapesModule::SetBlendshapeValue(FaceBlendshapes blendshape, float value)
{
    for (size_t i = 0; i < 2; ++i)
        if (Engine::SkinnedMeshRenderer* face = Face(i))
            if (int index = IndexIn(*face, blendshape); index >= 0)
                face->SetBlendShapeWeight(index, value);
    // The merged meshes carry the face's shapes by name (a merge starts from the face's weights).
    if (!_batcherLooked)
    {
        // The flag is set even when no batcher is found, so an actor without one pays for the
        // component search once and not on every weight written.
        _batcherLooked = true;
        _batcher = GetGameObject().GetComponent<Velmora::Batcher::SkinsBatcher>();
    }
    if (Velmora::Batcher::SkinsBatcher* batcher = _batcher.Get(); batcher != nullptr && batcher->IsMerged())
        batcher->SetMergedBlendShapeWeight(FaceBlendshapeName(blendshape), value);
}

float FaceBlendshapesModule::GetBlendshapeValue(FaceBlendshapes blendshape) const
{
    // This works while the meshes are merged too, because SetBlendshapeValue writes to the part
    // renderers in either case.
    Engine::SkinnedMeshRenderer* face = Face(0);
    int index = face != nullptr ? IndexIn(*face, blendshape) : -1;
    return index >= 0 ? face->GetBlendShapeWeight(index) : 0.0f;
}

int FaceBlendshapesModule::GetBlendshapeID(FaceBlendshapes blendshape) const
{
    // The result fits this one mesh; the second face renderer may hold the same shape at another
    // index.
    Engine::SkinnedMeshRenderer* face = Face(0);
    return face != nullptr ? IndexIn(*face, blendshape) : -1;
}

} // namespace Velmora::Actors
