// Mesh files with blend shapes: the input read as a mesh, then deformed as a face is, with each shape below, on,
// between and past its frames' weights.
#include "FuzzContent.h"
#include "SilentLog.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/AssetDatabase.h"

namespace
{

struct Deformer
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

    Deformer() : Runtime(Options(), &Clock) {}
};

Deformer& GetDeformer()
{
    // Never destroyed: the fuzzer exits from inside its loop, after statics the runtime still uses are gone.
    static Deformer* deformer = new Deformer;
    return *deformer;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilentLog::Install();
    GetDeformer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Deformer& deformer = GetDeformer();
    std::string path = Fuzz::FuzzContent::Get().Write("Mesh", data, size);
    deformer.Runtime.Assets().ClearCache();
    Engine::RenderAssets assets(deformer.Runtime.Assets());
    std::shared_ptr<Engine::Mesh> mesh = assets.LoadMesh(path);
    if (!mesh)
        return 0;
    Engine::Scene scene(deformer.Runtime.GetWorld(), "Fuzz");
    Engine::GameObject& face = scene.CreateGameObject("Face");
    auto* renderer = face.AddComponent<Engine::SkinnedMeshRenderer>();
    renderer->SetSharedMesh(mesh);
    Engine::Mesh baked("Baked");
    for (float weight : {0.0f, 10.0f, 50.0f, 100.0f, 150.0f, -25.0f})
    {
        for (int shape = 0; shape < mesh->BlendShapeCount(); ++shape)
            renderer->SetBlendShapeWeight(shape, weight);
        renderer->BakeMesh(baked);
    }
    return 0;
}
