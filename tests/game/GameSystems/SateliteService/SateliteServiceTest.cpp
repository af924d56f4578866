/*
 * Checks that the service polls a reachability source at intervals of real time and raises an
 * event when the polled answer changes. The tests flip a scripted flag, run frames of 0.1 s and
 * compare event counters with the state that the service reports.
 */
#include "GameSystems/SateliteService/SateliteService.h"
#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

namespace
{

class ScriptedReachability final : public IInternetReachability
{
public:
    bool Reachable = true;
    bool IsReachable() const override { return Reachable; }
};

class SateliteServiceTest : public TestSupport::RuntimeFixture
{
protected:
    void SetUp() override
    {
        Runtime.Behaviours().BeginBatch();
        Engine::GameObject& go = PersistentScene().CreateGameObject("Satelite");
        Service = go.AddComponent<SateliteService>();
        // The source is handed over before the batch ends and before the first frame runs.
        Service->Construct(&Reachability);
        Runtime.Behaviours().EndBatch({&go});
        Service->OnConnectionLost.Subscribe([this] { ++Lost; });
        Service->OnConnectionAvailable.Subscribe([this] { ++Available; });
        Frame(0.1f);
    }

    ScriptedReachability Reachability;
    SateliteService* Service = nullptr;
    int Lost = 0;
    int Available = 0;
};

// After 0.5 s the old answer still stands; after 1.1 s the loss is seen. Thirty more frames
// offline add no second event.
TEST_F(SateliteServiceTest, LossIsReportedOnceAtTheNextPollAndReturnAfterIt)
{
    Reachability.Reachable = false;
    Frames(5, 0.1f);
    EXPECT_TRUE(Service->InternetAvailable()) << "not polled yet";
    Frames(6, 0.1f);
    EXPECT_EQ(Lost, 1);
    EXPECT_FALSE(Service->InternetAvailable());
    Frames(30, 0.1f);
    EXPECT_EQ(Lost, 1);

    Reachability.Reachable = true;
    Frames(11, 0.1f);
    EXPECT_EQ(Available, 1);
    EXPECT_TRUE(Service->InternetAvailable());
}

// The flag is down for 0.3 s between two polls, so no poll sees it.
TEST_F(SateliteServiceTest, ChangeAndReturnWithinOneIntervalRaisesNothing)
{
    Frames(3, 0.1f);
    Reachability.Reachable = false;
    Frames(3, 0.1f);
    Reachability.Reachable = true;
    Frames(20, 0.1f);
    EXPECT_EQ(Lost, 0);
    EXPECT_EQ(Available, 0);
}

TEST_F(SateliteServiceTest, PollingRunsInRealTimeWhilePaused)
{
    // Twelve frames now make about 0.00012 s of game time, so a poll on scaled time would not come
    // due.
    Runtime.GetTime().SetTimeScale(0.0001f);
    Reachability.Reachable = false;
    Frames(12, 0.1f);
    EXPECT_EQ(Lost, 1);
}

} // namespace
