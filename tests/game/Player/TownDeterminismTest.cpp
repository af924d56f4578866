#include "support/RuntimeFixture.h"

#include "Player/LocomotionSystem/Locomotion.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/GameUserInterfaceFacade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/widgets/Joystick.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr uint32_t kRandomSeed = 20260;

// One town on a manual clock with the given number of job workers, played by a fixed script of touches on
// its HUD and the free screen. Every frame ends with a hash of every transform's world position and rotation
// bits, walked in hierarchy order, so two runs that differ anywhere differ from the first frame they do.
class TownRun
{
public:
    explicit TownRun(int jobWorkers) : _runtime(Options(jobWorkers), &_clock) {}

    void Play()
    {
        _ui.SetScreenSize({1280.0f, 720.0f});
        std::string error;
        ASSERT_TRUE(_runtime.Scenes().LoadScene("NonVrBlocking_04 Logic", &error)) << error;
        Scene* town = _runtime.Scenes().ActiveScene();
        auto* hud = town->FindObjectOfType<GameUserInterfaceFacade>();
        auto* bird = town->FindObjectOfType<Velmora::VR::Locomotion::Locomotion>();
        ASSERT_NE(bird, nullptr);
        ASSERT_NE(hud, nullptr);
        Frames(30); // the HUD's buttons pop in
        auto* stick = hud->MovementJoystick()
                          ->GetGameObject()
                          .GetTransform()
                          .GetChild(0)
                          ->GetGameObject()
                          .GetComponent<RectTransform>();
        ASSERT_NE(stick, nullptr);
        const Vector2 centre = ScreenOf(*stick);
        const float radius = stick->GetRect().width * 0.5f;
        const Vector2 fly = ScreenOf(*hud->FlyButton()->GetGameObject().GetComponent<RectTransform>());
        const Vector2 free(700.0f, 420.0f);
        constexpr int64_t stickFinger = 1, flyFinger = 2, lookFinger = 5;

        // Walk ahead.
        _input.InjectTouchDown(stickFinger, centre);
        Frame();
        _input.InjectTouchMove(stickFinger, centre + Vector2(0.0f, radius));
        Frames(40);
        // Take off: the fly button held for 150 ms while the stick still walks.
        _input.InjectTouchDown(flyFinger, fly);
        Frames(9);
        _input.InjectTouchUp(flyFinger, fly);
        Frames(30);
        // Steer to the right and up, boosting past the knob's edge, while a second finger drags to look.
        _input.InjectTouchMove(stickFinger, centre + Vector2(0.7f * radius, 0.7f * radius));
        Frames(20);
        // The script is only worth its frames if the touches reached the bird.
        EXPECT_TRUE(bird->IsFlying());
        _input.InjectTouchDown(lookFinger, free);
        Frame();
        for (int i = 1; i <= 40; ++i)
        {
            _input.InjectTouchMove(lookFinger, free + Vector2(3.0f * i, -1.0f * i));
            Frame();
        }
        _input.InjectTouchUp(lookFinger, free + Vector2(120.0f, -40.0f));
        _input.InjectTouchMove(stickFinger, centre + Vector2(-0.5f * radius, 2.7f * radius));
        Frames(60);
        // Land again and let the town play on without a finger.
        _input.InjectTouchUp(stickFinger, centre);
        _input.InjectTouchDown(flyFinger, fly);
        Frames(9);
        _input.InjectTouchUp(flyFinger, fly);
        Frames(120);
    }

    const std::vector<uint64_t>& FrameHashes() const { return _frameHashes; }

    // Path, position and rotation of every transform, for saying where two runs part.
    std::vector<std::string> Describe()
    {
        std::vector<std::string> lines;
        for (Scene* scene : _runtime.Scenes().LoadedScenes())
            for (GameObject* root : scene->RootObjects())
                Describe(root->GetTransform(), "", lines);
        return lines;
    }

private:
    ManualClock _clock;
    TestSupport::TempDataFolder _data;
    Runtime _runtime;
    InputSystem& _input = _runtime.AddSubsystem(std::make_unique<InputSystem>(_runtime));
    UiSystem& _ui = UiSystem::Ensure(_runtime);
    PhysicsSystem& _physics = _runtime.AddSubsystem(std::make_unique<PhysicsSystem>(_runtime));
    ContextSystem& _contexts =
        _runtime.AddSubsystem(std::make_unique<ContextSystem>(_runtime, "templates/ProjectContext"));
    std::vector<uint64_t> _frameHashes;

    RuntimeOptions Options(int jobWorkers) const
    {
        RuntimeOptions options = TestSupport::TestRuntimeOptions(_data);
        options.JobWorkers = jobWorkers;
        // The shared random sequence starts from a varying seed in a real run; here every run starts it alike.
        options.RandomSeed = kRandomSeed;
        return options;
    }

    static Vector2 ScreenOf(const RectTransform& rect)
    {
        Vector3 p = rect.GetTransform().TransformPoint(Vector3(0.0f));
        return {p.x, p.y};
    }

    void Frame()
    {
        _clock.Advance(kFrameSeconds);
        _runtime.Loop().RunFrame(kFrameSeconds);
        _frameHashes.push_back(Hash());
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    // FNV-1a over the bits, so -0 and 0 or two NaNs with other payloads count as different.
    static void Mix(uint64_t& hash, uint32_t word)
    {
        for (int shift = 0; shift < 32; shift += 8)
        {
            hash ^= (word >> shift) & 0xffu;
            hash *= 0x100000001b3ull;
        }
    }
    static void Mix(uint64_t& hash, const Transform& transform)
    {
        Vector3 position;
        Quaternion rotation;
        transform.GetPositionAndRotation(position, rotation);
        for (float value : {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w})
            Mix(hash, std::bit_cast<uint32_t>(value));
        Mix(hash, static_cast<uint32_t>(transform.ChildCount()));
        for (int i = 0; i < transform.ChildCount(); ++i)
            Mix(hash, *transform.GetChild(i));
    }
    uint64_t Hash()
    {
        uint64_t hash = 0xcbf29ce484222325ull;
        for (Scene* scene : _runtime.Scenes().LoadedScenes())
        {
            Mix(hash, static_cast<uint32_t>(scene->RootObjects().size()));
            for (GameObject* root : scene->RootObjects())
                Mix(hash, root->GetTransform());
        }
        return hash;
    }

    static void Describe(const Transform& transform, const std::string& parent, std::vector<std::string>& lines)
    {
        Vector3 position;
        Quaternion rotation;
        transform.GetPositionAndRotation(position, rotation);
        const std::string path = parent + "/" + transform.GetGameObject().GetName();
        char numbers[160];
        std::snprintf(numbers, sizeof numbers, " (%.9g %.9g %.9g) (%.9g %.9g %.9g %.9g)", position.x, position.y,
                      position.z, rotation.x, rotation.y, rotation.z, rotation.w);
        lines.push_back(path + numbers);
        for (int i = 0; i < transform.ChildCount(); ++i)
            Describe(*transform.GetChild(i), path, lines);
    }
};

struct Played
{
    std::vector<uint64_t> FrameHashes;
    std::vector<std::string> Transforms;
};

Played PlayTown(int jobWorkers)
{
    TownRun run(jobWorkers);
    run.Play();
    return {run.FrameHashes(), run.Describe()};
}
} // namespace

// The same touches give the same town, bit for bit, whatever the number of job workers and run after run:
// nothing the frame computes may hang on wall-clock time, thread timing or a seed drawn at start-up.
TEST(TownDeterminismTest, TheSameTouchesMoveEveryTransformTheSameWithAnyNumberOfWorkers)
{
    const Played first = PlayTown(0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(first.FrameHashes.size(), 360u);
    for (int workers : {1, 4, 4})
    {
        const Played other = PlayTown(workers);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(other.FrameHashes.size(), first.FrameHashes.size());
        size_t frame = 0;
        while (frame < first.FrameHashes.size() && first.FrameHashes[frame] == other.FrameHashes[frame])
            ++frame;
        if (frame == first.FrameHashes.size())
            continue;
        // The run's end says which transforms differ; the frame says when they first did.
        std::string differences;
        for (size_t i = 0; i < first.Transforms.size() && i < other.Transforms.size(); ++i)
            if (first.Transforms[i] != other.Transforms[i] && differences.size() < 4000)
                differences += "\n  0 workers: " + first.Transforms[i] + "\n  " + std::to_string(workers) +
                               " workers: " + other.Transforms[i];
        ADD_FAILURE() << workers << " workers part from 0 workers at frame " << frame << " of "
                      << first.FrameHashes.size() << "; transforms at the end:" << differences;
    }
}
