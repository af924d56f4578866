#pragma once
// A headless scene with a camera, a default batch group and unlit cubes as its elements, plus frame
// helpers that let game time pass in large steps.

#include "engine/render/RenderFixture.h"

#include "Plugins/VelmoraBatcher/BatchGroups/DefaultGroups/DefaultBatchElement.h"
#include "Plugins/VelmoraBatcher/BatchGroups/DefaultGroups/DefaultBatchGroup.h"
#include "Plugins/VelmoraBatcher/VMBatcher.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <vector>

namespace BatcherTesting
{

class BatcherFixture : public RenderTesting::RenderFixture
{
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        // Elements made here have no distance-check agent; that error is expected.
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
        Material = Unlit({1.0f, 0.5f, 0.0f, 1.0f});
    }
    void TearDown() override
    {
        RenderFixture::TearDown();
        // The batcher outlives runtimes: the hook's end disposed it, a fresh one comes next.
        EXPECT_FALSE(Velmora::Batcher::VMBatcher::HasInstance());
    }

    DefaultBatchGroup& MakeGroup(const Engine::Vector3& position = {0, 0, 0}, const char* name = "Group")
    {
        Engine::GameObject& go = _scene->CreateGameObject(name);
        go.GetTransform().SetPosition(position);
        go.AddComponent<Engine::MeshFilter>();
        go.AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(Material);
        return *go.AddComponent<DefaultBatchGroup>();
    }

    DefaultBatchElement& MakeElement(DefaultBatchGroup& group, const Engine::Vector3& position, float scale = 1.0f,
                                     Engine::PrimitiveType type = Engine::PrimitiveType::Cube)
    {
        Engine::MeshRenderer& renderer = MakePrimitive(type, position, Material, scale);
        auto* element = renderer.GetGameObject().AddComponent<DefaultBatchElement>();
        group.SubscribeToBatchElement(element);
        group.AddElementToGroup(element);
        return *element;
    }

    // Runs frames of `step` seconds until `seconds` of game time have passed.
    void RunSeconds(float seconds, float step = 0.25f)
    {
        for (float t = 0; t < seconds - 1e-4f; t += step)
        {
            _clock.Advance(step);
            _runtime->Loop().RunFrame(step);
        }
    }

    std::vector<uint8_t> Screen()
    {
        int w = 0;
        int h = 0;
        return _renderer->ReadScreenPixels(w, h);
    }

    static int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        if (a.size() != b.size() || a.empty())
            return 255;
        int worst = 0;
        for (size_t i = 0; i < a.size(); ++i)
            worst = std::max(worst, std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
        return worst;
    }

    static bool Drawn(const Engine::Component& c)
    {
        return c.GetGameObject().GetComponent<Engine::MeshRenderer>()->IsEnabled();
    }

    std::shared_ptr<Engine::Material> Material;
};

} // namespace BatcherTesting
