#pragma once
// Turns a person made of many parts into one skinned mesh per distance band, a little after the scene
// starts: the skinned parts of each level are joined on one skeleton with its rigid parts; each level's
// merged mesh goes to a prepared skinned renderer, and in one frame at the end the merged renderers take
// over and the parts switch off. A component; main thread.
//
// One level per distance band, as many as there are merged renderers: people have four bands (skin_LOD0
// to skin_LOD3), so their templates carry four levels, level n for band n. A part drawn rigidly (a plain
// mesh, or a skinned one without bones, as the faces and generated skins are) rides its own transform, so
// it follows whatever moves it. A person hidden whole (culled far away) is merged once it shows again.
//
// Every part's look is baked into the merged mesh's vertex colours (its material's base colour, which
// already carries the person's own skin, hair and eye colours), so every merged person wears one shared
// material and the GPU skinning draws them all together. A part whose look a colour cannot carry (a
// texture, a shader other than the lit ones) stays out and keeps its own renderer, as does a part whose
// object is inactive when its level is merged (far people without eyes, a broken-off tooth).
//
// When the look changes in a way the merged mesh cannot show (a material-swapping effect, a part breaking
// off, a new skin), the owner calls Unmerge() (parts back, merged renderers off) or holds the merge off
// for as long as the change lasts; Remerge() merges the parts as they then stand.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Engine
{
class Material;
class Mesh;
class Renderer;
class SkinnedMeshRenderer;
class Transform;
} // namespace Engine

namespace VLM::Flexmesh
{
class FlexmeshRenderer;
}

namespace Velmora::Batcher
{

class SkinsBatcher : public Engine::Behaviour
{
public:
    struct Level
    {
        std::vector<Engine::Ref<Engine::Renderer>> renderers;
        void Serialize(Engine::Archive& archive);
    };

    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnEnable() override;

    // Merges `renderers` into `result` (switched off meanwhile). False when the merge was refused (logged);
    // a level with no part to merge keeps `result`'s mesh.
    bool CombineSkin(Engine::SkinnedMeshRenderer& result, std::span<const Engine::Ref<Engine::Renderer>> renderers);
    // Switches off every part renderer that joined a merge.
    void DisableRenderers();

    // Parts back on as they were before the swap, merged renderers (and their GPU skinning) off; a merge
    // under way is dropped. Does nothing to the parts while not merged.
    void Unmerge();
    // Unmerges and merges the parts again as they now stand, `delayBetweenBatching` from now, unless held.
    void Remerge();
    // While held (counted), the person stays unmerged; the last release merges it again.
    void Hold();
    void Release();

    bool IsMerged() const { return _merged; }
    bool IsHeld() const { return _holds > 0; }
    // Shows the merged renderer of `band` (its GPU skinning once that is initialised), none for -1 or a
    // band without a level. Ignored while not merged.
    void ShowBand(int band);
    // The face's shapes live on in the merged meshes under their names.
    void SetMergedBlendShapeWeight(std::string_view shape, float weight);
    // Whether a colour can carry the look `material` gives a part.
    static bool CarriedByColour(const Engine::Material* material);

    std::vector<Level> levels;
    Engine::Ref<Engine::Transform> rootBone;
    // One per level, in level order.
    std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> batchedSkinnedMeshes;
    float delay = 2.0f;
    float delayBetweenBatching = 1.0f;

    // After every swap either way (merged renderers took over, or the parts came back).
    Engine::Event<> OnMergeChanged;

private:
    Engine::Routine Run(float wait);
    void Begin(float wait);
    void StopMerging();
    VLM::Flexmesh::FlexmeshRenderer* FlexOf(size_t level) const;
    void SetShown(size_t level, bool on);

    std::vector<Engine::Ref<VLM::Flexmesh::FlexmeshRenderer>> _flex;
    bool _merged = false;
    bool _started = false;
    bool _merging = false;
    int _holds = 0;
    Engine::RoutineHandle _routine;
    // The parts that joined the merges under way, and those the swap switched off.
    std::vector<Engine::Ref<Engine::Renderer>> _joined;
    std::vector<Engine::Ref<Engine::Renderer>> _switchedOff;
};

} // namespace Velmora::Batcher
