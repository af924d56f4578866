#pragma once
// Turns a person made of many parts into one skinned mesh per level of detail, a little after the scene
// starts: the skinned parts of each level (body, face, hair) are joined on one skeleton and its rigid
// parts ride the bone nearest them; each level's merged mesh goes to a prepared skinned renderer, and in
// one frame at the end the merged renderers take over and the parts switch off. A component; main thread.
//
// A level is the list of part renderers drawn at that distance. A part whose object is inactive when its
// level is merged stays out (far people without eyes, a broken-off tooth), and its renderer is left as it is.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>
#include <span>
#include <vector>

namespace Engine
{
class Mesh;
class Renderer;
class Routine;
class SkinnedMeshRenderer;
class Transform;
} // namespace Engine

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

    // Merges `renderers` into `result` (switched off meanwhile), then waits `delayBetweenBatching`.
    // False when the merge was refused (logged); a level without skinned parts keeps `result`'s mesh.
    bool CombineSkin(Engine::SkinnedMeshRenderer& result, std::span<const Engine::Ref<Engine::Renderer>> renderers);
    // Switches every part renderer of every level off.
    void DisableRenderers();
    bool IsDone() const { return _done; }

    std::vector<Level> levels;
    Engine::Ref<Engine::Transform> rootBone;
    // One per level, in level order.
    std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> batchedSkinnedMeshes;
    float delay = 2.0f;
    float delayBetweenBatching = 1.0f;

private:
    Engine::Routine Run();

    bool _done = false;
};

} // namespace Velmora::Batcher
