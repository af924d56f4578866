// The ropes by the bird's start as a player meets them: the washing line across the street sways when the bird
// is flown through it with the HUD's stick and rests again; the crate on its chain hangs from the bracket.
#include "support/TownPlay.h"

#include "Plugins/Ropes/Rope.h"

#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/States/FlyState.h"
#include "UI/HUD/GameUserInterfaceFacade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <vector>

using namespace Engine;
using Velmora::Cordelle::Rope;

namespace
{
class RopesInTownTest : public TestSupport::TownPlayFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        // The lines settle from their spawn curves into their hang.
        Run(4.0f);
    }

    static std::vector<Vector3> Particles(Rope& rope)
    {
        std::vector<Vector3> points;
        for (int i = 0; i < rope.GetMeasurements().particleCount; ++i)
            points.push_back(rope.GetPositionAt(i));
        return points;
    }
    static float FurthestFrom(Rope& rope, const std::vector<Vector3>& rest)
    {
        float furthest = 0.0f;
        for (size_t i = 0; i < rest.size(); ++i)
            furthest = std::max(furthest, Distance(rope.GetPositionAt(static_cast<int>(i)), rest[i]));
        return furthest;
    }
};
} // namespace

TEST_F(RopesInTownTest, TheBirdFlownThroughTheWashingLineSwaysItAndTheLineComesBackToRest)
{
    GameObject* object = Town->Find("WashingLine_Street");
    ASSERT_NE(object, nullptr);
    Rope* line = object->GetComponent<Rope>();
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->IsInitialized());
    const std::vector<Vector3> rest = Particles(*line);
    Run(0.5f);
    ASSERT_LT(FurthestFrom(*line, rest), 0.01f) << "the line hangs at rest before the bird comes";

    // From the start, up the street toward the line: the fly button pressed, the view drawn up a little so the
    // flight climbs to the line's height where it crosses the street, then the stick pushed forward.
    const float lineZ = rest[rest.size() / 2].z;
    Press(Hud->FlyButton(), 0.15f);
    Run(0.5f);
    ASSERT_TRUE(Bird->GetState<FlyState>()->IsFlying());
    FindStick();
    DragFreeScreen({0.0f, 80.0f}, 15);
    Run(0.3f);
    float moved = 0.0f;
    bool touched = false;
    const bool through =
        RunUntil(6.0f,
                 [&, frame = 0]() mutable
                 {
                     // A drag up the stick over twelve frames, then held.
                     HoldStick(std::min(1.0f, static_cast<float>(++frame) / 12.0f));
                     const Vector3 bird = Bird->GetTransform().GetPosition();
                     for (size_t i = 0; i < rest.size(); ++i)
                         if (std::abs(rest[i].x - bird.x) < 1.0f)
                             moved = std::max(moved, Distance(line->GetPositionAt(static_cast<int>(i)), rest[i]));
                     for (size_t i = 0; i < rest.size(); ++i)
                         touched = touched || line->CollisionPlaneCount(static_cast<int>(i)) > 0;
                     return bird.z > lineZ + 2.0f;
                 });
    ReleaseStick();
    const Vector3 bird = Bird->GetTransform().GetPosition();
    ASSERT_TRUE(through) << "the bird got only to " << bird.x << ", " << bird.y << ", " << bird.z;
    EXPECT_TRUE(touched) << "the line found the bird's body";
    EXPECT_GT(moved, 0.10f) << "the particles by the bird's path were pushed aside";

    const bool settled = RunUntil(5.0f, [&] { return FurthestFrom(*line, rest) < 0.05f; });
    EXPECT_TRUE(settled) << "still " << FurthestFrom(*line, rest) << " m from its rest";
}

TEST_F(RopesInTownTest, TheCrateHangsFromItsChainUnderTheBracket)
{
    GameObject* crate = Town->Find("HangingCrate");
    GameObject* hook = Town->Find("ChainBracket_Hook");
    GameObject* chain = Town->Find("CrateChain");
    ASSERT_TRUE(crate != nullptr && hook != nullptr && chain != nullptr);
    Rope* rope = chain->GetComponent<Rope>();
    const Vector3 top = hook->GetTransform().GetPosition();
    const Vector3 at = crate->GetTransform().GetPosition();
    // The chain stretches a little under the crate, whose centre hangs 0.2 m below the chain's end.
    const float reach = Distance(at, top);
    EXPECT_LT(reach, rope->GetMeasurements().realCurveLength * 1.15f + 0.2f) << "held up by the chain";
    EXPECT_LT(at.y, top.y - 1.5f) << "below the bracket";
    EXPECT_LT(crate->GetComponent<Rigidbody>()->GetVelocity().y, 1.0f);
    Run(2.0f);
    EXPECT_NEAR(crate->GetTransform().GetPosition().y, at.y, 0.3f) << "it stays hanging";
}
