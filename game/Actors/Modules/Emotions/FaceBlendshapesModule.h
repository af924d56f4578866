#pragma once
// Writes blend-shape weights (0 to 100) onto the actor's two face renderers, the first two skin renderers
// of its body references: the blink on both eyes and any face shape by its name, each renderer looking
// the name up in its own mesh; the person's merged meshes, while they show, by the same names. Main
// thread only.

#include "Actors/Modules/Emotions/FaceBlendshapes.h"
#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Ref.h"

namespace Engine
{
class SkinnedMeshRenderer;
}

namespace Velmora::Batcher
{
class SkinsBatcher;
}

namespace Velmora::Actors
{

class BodyReferencesModule;

class FaceBlendshapesModule final : public ActorModuleOf<FaceBlendshapesModule>
{
public:
    void Construct(BodyReferencesModule& bodyReferences) { _bodyReferences = &bodyReferences; }
    void InitializeModule() override {}
    void Serialize(Engine::Archive&) override {}

    // Both eyes.
    void SetBlink(float value);
    void SetBlendshapeValue(FaceBlendshapes blendshape, float value);
    // The weight on the first face renderer; 0 when it lacks the shape.
    float GetBlendshapeValue(FaceBlendshapes blendshape) const;
    // The shape's index in the first face renderer's mesh; -1 for None or a shape it lacks.
    int GetBlendshapeID(FaceBlendshapes blendshape) const;

private:
    static int IndexIn(const Engine::SkinnedMeshRenderer& renderer, FaceBlendshapes blendshape);
    Engine::SkinnedMeshRenderer* Face(size_t i) const;

    BodyReferencesModule* _bodyReferences = nullptr;
    Engine::Ref<Velmora::Batcher::SkinsBatcher> _batcher;
    bool _batcherLooked = false;
};

} // namespace Velmora::Actors
