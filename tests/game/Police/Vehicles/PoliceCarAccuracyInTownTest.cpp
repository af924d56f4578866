// The town's police car over the game's accuracy record (records/Police/PoliceVehicleAccuracyBalance): each
// change of the stars sets its turret's aiming error from the row for the new count, and a count without a row
// leaves it as it was.
#include "support/TownPlay.h"

#include "Police/Vehicles/PoliceVehicleLogic.h"
#include "Police/Wanted/WantedSystem.h"

#include "engine/core/Scene.h"

using namespace Engine;

namespace
{
using PoliceCarAccuracyInTownTest = TestSupport::TownPlayFixture;

TEST_F(PoliceCarAccuracyInTownTest, TheTurretAimsBetterAsTheStarsRise)
{
    Frames(30);
    auto* car = Town->FindObjectOfType<PoliceVehicleLogic>();
    auto* wanted = Town->FindObjectOfType<WantedSystem>();
    ASSERT_TRUE(car != nullptr && wanted != nullptr);
    const float authored = car->InaccuracyMult();
    struct Step
    {
        float stars;
        float expected;
    };
    const Step steps[] = {{1.0f, 1.0f}, {3.0f, 0.6f}, {4.0f, 0.6f}, {5.0f, 0.3f}, {0.0f, 0.3f}, {2.0f, 1.0f}};
    EXPECT_EQ(car->InaccuracyMult(), authored) << "untouched until the stars change";
    for (const Step& step : steps)
    {
        wanted->SetWantedLevel(step.stars);
        Frame();
        EXPECT_FLOAT_EQ(car->InaccuracyMult(), step.expected) << step.stars << " stars";
    }
}
} // namespace
