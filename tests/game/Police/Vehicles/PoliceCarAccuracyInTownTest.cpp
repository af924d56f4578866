// The town's police car over the game's accuracy record (records/Police/PoliceVehicleAccuracyBalance): each
// change of the stars sets its turret's aiming error from the row for the new count, and a count without a row
// leaves it as it was.
#include "engine/ui/UiTestSupport.h"

#include "Police/Vehicles/PoliceVehicleLogic.h"
#include "Police/Wanted/WantedSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/ContextSystem.h"
#include "engine/physics/PhysicsSystem.h"

using namespace Engine;

namespace
{
class PoliceCarAccuracyInTownTest : public TestSupport::UiFixture
{
protected:
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<ContextSystem>(Runtime, "templates/ProjectContext"));
};

TEST_F(PoliceCarAccuracyInTownTest, TheTurretAimsBetterAsTheStarsRise)
{
    Log::SetConsoleLevel(LogLevel::Error);
    std::string error;
    ASSERT_TRUE(Runtime.Scenes().LoadScene("NonVrBlocking_04 Logic", &error)) << error;
    Scene* town = Runtime.Scenes().ActiveScene();
    Frames(30);
    auto* car = town->FindObjectOfType<PoliceVehicleLogic>();
    auto* wanted = town->FindObjectOfType<WantedSystem>();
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
