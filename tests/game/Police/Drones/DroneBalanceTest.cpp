// The police drone's combo balance over the game's real records (records/Police/Drone*Balance): after each
// scored hit the balance modules push the rows for the combo total into the drone's attack, movement, health
// and knock-out, and a drone's values stay as authored until the first scored hit.
#include "support/RuntimeFixture.h"

#include "GameSystems/CoroutineService/CoroutineService.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/RecordService/RecordService.h"
#include "Police/Combo/ComboEntity.h"
#include "Police/Combo/ComboService.h"
#include "Police/Drones/DroneAttackState.h"
#include "Police/Drones/DroneHealthModule.h"
#include "Police/Drones/DroneKnockOutState.h"
#include "Police/Drones/DroneMovement.h"
#include "Police/Drones/DroneReferences.h"
#include "Police/Drones/DroneSensorModule.h"
#include "Police/Drones/MayhemDroneAttackBalanceModule.h"
#include "Police/Drones/MayhemDroneHealthBalanceModule.h"
#include "Police/Drones/MayhemDroneKnockoutBalanceModule.h"
#include "Police/Drones/MayhemDroneSpeedBalanceModule.h"
#include "UI/Revive/ReviveService.h"

#include "engine/core/GameObject.h"
#include "engine/di/ContextSystem.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// Builds a drone from inline scene JSON, wires it by hand to one shared combo service, then scores
// hits and reads the drone's values back. Control runs from a scored hit through the combo service
// to the balance modules, which take their rows from the records and write into the drone's parts.
// The services must be set up before the modules, and the wanted level must rise before hits
// count. Within a test the combo total keeps growing, so the cases build on each other.
class DroneBalanceTest : public TestSupport::RuntimeFixture
{
protected:
    // Declared before Player and Records because members initialise in declaration order and both
    // are resolved from this context's project container.
    ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<ContextSystem>(Runtime, "templates/ProjectContext"));
    PlayerLocalDataManager& Player = Contexts.ProjectContainer().Resolve<PlayerLocalDataManager>();
    RecordService& Records = Contexts.ProjectContainer().Resolve<RecordService>();
    // Declared before Combo, which gets its address in SetUp: members are destroyed in reverse
    // order, so this one outlives the combo service.
    ReviveService Revive;
    ComboService Combo;
    // These four pointers are borrowed: the components belong to the drone in the persistent
    // scene.
    DroneAttackState* Attack = nullptr;
    DroneMovement* Movement = nullptr;
    DroneHealthModule* Health = nullptr;
    DroneKnockOutState* KnockOut = nullptr;

    void SetUp() override
    {
        auto* routines = PersistentScene().CreateGameObject("Routines").AddComponent<CoroutineService>();
        Combo.Construct(nullptr, &Player, nullptr, routines, nullptr, &Records, &Revive);
        Combo.Initialize();
        // The police drone's authored values, and its modules as the template wires them.
        const std::string text = R"({"objects": [{"id": 1, "name": "Drone", "components": [
            {"type": "DroneReferences"}, {"type": "DroneSensorModule"},
            {"type": "DroneMovement", "_pidTarget": {"ref": 2, "component": "Transform"},
             "_destination": {"ref": 3, "component": "Transform"}, "_movementSpeed": 8},
            {"type": "DroneHealthModule", "_maxHp": 20},
            {"type": "MayhemDroneAttackBalanceModule", "balanceRecord": "DroneAttackBalance",
             "attackState": {"ref": 4, "component": "DroneAttackState"}},
            {"type": "MayhemDroneHealthBalanceModule", "balanceRecord": "DroneHealthBalance",
             "healthModule": {"ref": 1, "component": "DroneHealthModule"}},
            {"type": "MayhemDroneKnockoutBalanceModule", "balanceRecord": "DroneKnockoutBalance",
             "knockoutState": {"ref": 5, "component": "DroneKnockOutState"}},
            {"type": "MayhemDroneSpeedBalanceModule", "balanceRecord": "DroneSpeedBalance",
             "attackState": {"ref": 4, "component": "DroneAttackState"}}],
          "children": [{"id": 2, "name": "PidTarget"}, {"id": 3, "name": "Destination"},
            {"id": 4, "name": "Attack", "components": [{"type": "DroneAttackState", "_pursuitSpeed": 8,
              "_playerDamage": 5, "_attackDistance": 7, "_attackCountInQueue": 3, "_attackQueuePeriod": [1, 2]}]},
            {"id": 5, "name": "KnockOut", "components": [{"type": "DroneKnockOutState",
              "knockOutDuration": [3, 3.1]}]}]}]})";
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "drone.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        GameObject& drone = *roots[0];
        Movement = drone.GetComponent<DroneMovement>();
        Health = drone.GetComponent<DroneHealthModule>();
        Attack = drone.GetComponentInChildren<DroneAttackState>();
        KnockOut = drone.GetComponentInChildren<DroneKnockOutState>();
        Attack->Construct(*drone.GetComponent<DroneReferences>(), *Movement, nullptr, nullptr, nullptr,
                          *drone.GetComponent<DroneSensorModule>());
        Movement->InitializeModule();
        // Generic because the four module types differ but take the same two calls. Construct
        // comes first so that the combo service and records are in place when InitializeModule
        // runs.
        auto wire = [&](auto* module)
        {
            module->Construct(&Combo, &Records);
            module->InitializeModule();
        };
        wire(drone.GetComponent<MayhemDroneAttackBalanceModule>());
        wire(drone.GetComponent<MayhemDroneHealthBalanceModule>());
        wire(drone.GetComponent<MayhemDroneKnockoutBalanceModule>());
        wire(drone.GetComponent<MayhemDroneSpeedBalanceModule>());
    }
    void TearDown() override { Combo.Dispose(); }

    // Scores the difference to the current total, so a case can name the total it wants: at 100
    // points, ScoreTo(499) scores 399. Totals must therefore rise from call to call. A failed
    // assertion here leaves only this helper, and the calling test goes on.
    void ScoreTo(int total)
    {
        Combo.Combo(ComboEntity{"Hit", total - Combo.Points(), 0.0f, ""});
        ASSERT_EQ(Combo.Points(), total);
    }
};

TEST_F(DroneBalanceTest, EachScoredHitPushesTheRowsForTheComboTotalIntoTheDrone)
{
    Combo.OnWantedLevelChanged(0, 5);
    struct Case
    {
        int total;
        float damage;
        int amount;
        Vector2 period;
        float distance;
        float speed;
        int maxHealth;
        Vector2 knockOut;
    };
    // Rising totals, scored in steps of 100, 399, 1 and 4500. The expected row is the one with the
    // highest key not above the total, so 499 still reads the 0 row. The first two cases show that
    // nothing changes too early, the last two that the push arrives.
    const Case cases[] = {
        {100, 5.0f, 3, {1.0f, 2.0f}, 7.0f, 8.0f, 20, {3.0f, 3.1f}},    // the 0 row: the authored values
        {499, 5.0f, 3, {1.0f, 2.0f}, 7.0f, 8.0f, 20, {3.0f, 3.1f}},    // just below the next row
        {500, 7.0f, 4, {0.8f, 1.6f}, 8.0f, 9.0f, 30, {2.5f, 2.6f}},    // on its key
        {5000, 10.0f, 5, {0.6f, 1.2f}, 9.0f, 10.0f, 40, {2.0f, 2.1f}}, // far past the last
    };
    for (const Case& c : cases)
    {
        ScoreTo(c.total);
        EXPECT_FLOAT_EQ(Attack->PlayerDamage(), c.damage) << c.total;
        EXPECT_EQ(Attack->AttackCountInQueue(), c.amount) << c.total;
        EXPECT_EQ(Attack->AttackQueuePeriod(), c.period) << c.total;
        EXPECT_FLOAT_EQ(Attack->AttackDistance(), c.distance) << c.total;
        EXPECT_FLOAT_EQ(Attack->PursuitSpeed(), c.speed) << c.total;
        // The speed module's JSON names only the attack state, yet the movement's current and
        // default speeds must follow the same row.
        EXPECT_FLOAT_EQ(Movement->Speed(), c.speed) << c.total;
        EXPECT_FLOAT_EQ(Movement->DefaultSpeed(), c.speed) << c.total;
        EXPECT_EQ(Health->MaxHealth(), c.maxHealth) << c.total;
        EXPECT_EQ(KnockOut->KnockOutDurationRange(), c.knockOut) << c.total;
    }
    // The maximum is 40 by now, but raising it must not fill the current health, which nothing in
    // SetUp has set.
    EXPECT_EQ(Health->Health(), 0) << "the current health waits for the next knock-out";
}

TEST_F(DroneBalanceTest, ADroneKeepsItsAuthoredValuesUntilAHitScores)
{
    // No combo runs before the stars start one: the hit neither scores nor tells the modules.
    Combo.Combo(ComboEntity{"Hit", 2000, 0.0f, ""});
    // 2000 lies past the 500 key, whose row has damage 7, speed 9 and health 30, so a push would
    // show in these checks.
    EXPECT_FLOAT_EQ(Attack->PlayerDamage(), 5.0f);
    EXPECT_FLOAT_EQ(Movement->Speed(), 8.0f);
    EXPECT_EQ(Health->MaxHealth(), 20);
}
} // namespace
