// Debug drawing of the toolbox.
#include "GeneralTools/Utilities/UtilitiesDebug.h"

#include "engine/core/Scene.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace VLM
{

void Utilities::DrawDirectedLine(Engine::Runtime& runtime, const Vector3& position, const Vector3& direction,
                                 const Engine::Color& color, float lenght)
{
    Engine::Scene* scene = runtime.Scenes().ActiveScene();
    if (scene == nullptr)
        scene = &runtime.Scenes().PersistentScene();
    Engine::GameObject& go = scene->CreateGameObject("DebugLine");
    auto* line = go.AddComponent<Engine::LineRenderer>();
    line->SetPositions({position, position + direction * lenght});
    line->StartColor = color;
    line->EndColor = color;
    line->StartWidth = 0.02f;
    line->EndWidth = 0.02f;
    // Destruction waits for the end of the frame, after rendering, so the line shows exactly once.
    Engine::Object::Destroy(&go);
}

} // namespace VLM
