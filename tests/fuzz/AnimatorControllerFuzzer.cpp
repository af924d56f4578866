// Animator controllers: the input read as a controller file (its clips resolve to the real ones), then played on
// an animator over bones made for every path its clips name, for a few frames, once as loaded and once with every
// trigger and bool parameter set, so transitions are taken.
#include "FuzzContent.h"
#include "SilentLog.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/AssetDatabase.h"
#include "engine/serialization/SerializationError.h"

#include <map>

namespace
{

struct Player
{
    Engine::ManualClock Clock;
    Engine::Runtime Runtime;

    static Engine::RuntimeOptions Options()
    {
        Engine::RuntimeOptions options;
        options.ContentDirectory = Fuzz::FuzzContent::Get().Root().string();
        options.DataDirectory = (Fuzz::FuzzContent::Get().Root() / "data").string();
        options.JobWorkers = 0;
        return options;
    }

    Player() : Runtime(Options(), &Clock) {}
};

Player& GetPlayer()
{
    // Never destroyed: the fuzzer exits from inside its loop, after statics the runtime still uses are gone.
    static Player* player = new Player;
    return *player;
}

// The bone at `path` ("Hips/Arm") under root, made with its parents when missing.
void MakeBones(Engine::Scene& scene, Engine::Transform& root, const std::string& path,
               std::map<std::string, Engine::Transform*>& made)
{
    Engine::Transform* parent = &root;
    size_t start = 0;
    while (start < path.size() && made.size() < 256)
    {
        size_t slash = path.find('/', start);
        std::string prefix = path.substr(0, slash);
        auto found = made.find(prefix);
        if (found == made.end())
        {
            std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            found = made.emplace(prefix, &scene.CreateGameObject(name, parent).GetTransform()).first;
        }
        parent = found->second;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilentLog::Install();
    GetPlayer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Player& player = GetPlayer();
    std::string path = Fuzz::FuzzContent::Get().Write("Controller", data, size);
    player.Runtime.Assets().ClearCache();
    std::shared_ptr<Engine::AnimatorController> controller;
    try
    {
        controller = Engine::AnimatorController::Load(player.Runtime.Assets(), path);
    }
    catch (const Engine::SerializationError&)
    {
        return 0;
    }
    Engine::Scene scene(player.Runtime.GetWorld(), "Fuzz");
    Engine::GameObject& body = scene.CreateGameObject("Body");
    std::map<std::string, Engine::Transform*> bones;
    for (const auto& clip : controller->AnimationClips())
        for (const Engine::ClipCurve& curve : clip->Curves())
            if (!curve.path.empty())
                MakeBones(scene, body.GetTransform(), curve.path, bones);
    Engine::Animator* animator = body.AddComponent<Engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    for (int pass = 0; pass < 2; ++pass)
    {
        if (pass == 1)
            for (const Engine::AnimatorControllerParameter& p : controller->Parameters())
            {
                if (p.type == Engine::AnimatorControllerParameterType::Trigger)
                    animator->SetTrigger(p.name);
                else if (p.type == Engine::AnimatorControllerParameterType::Bool)
                    animator->SetBool(p.name, true);
            }
        for (float delta : {0.0f, 1.0f / 60.0f, 0.25f, 1.0f, 10.0f})
            animator->Evaluate(delta);
    }
    return 0;
}
