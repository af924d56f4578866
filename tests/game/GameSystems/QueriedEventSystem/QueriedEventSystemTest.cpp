/*
 * Checks how spatial events travel: a sender queues a message with a position and radius, and the
 * late pass of the frame delivers it to the receivers in range that list its class.
 * ProcessSpatialEvent skips the queue and delivers at once. MakeReceiver builds receivers from
 * scene data and subscribes recorders that copy each message into Heard, which the tests read
 * after Frame(). Receivers join and leave the system's list during a frame, so most tests run one
 * Frame() before sending. Several tests also check that the list, the stored indices and the
 * transforms stay in step.
 */
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "GameSystems/QueriedEventSystem/DebugInvokeExplosionEvent.h"
#include "GameSystems/QueriedEventSystem/DebugSendPoopEvent.h"
#include "GameSystems/QueriedEventSystem/DebugSendShootEvent.h"
#include "GameSystems/QueriedEventSystem/ExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/PoopedEventMessage.h"
#include "GameSystems/QueriedEventSystem/QESReceiver.h"
#include "GameSystems/QueriedEventSystem/ShootEventMessage.h"
#include "support/RuntimeFixture.h"

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/jobs/JobSystem.h"
#include "engine/serialization/SceneSerializer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Velmora::QES;
using Engine::Vector3;

namespace
{

class QueriedEventSystemTest : public TestSupport::RuntimeFixture
{
protected:
    void SetUp() override
    {
        Runtime.Behaviours().BeginBatch();
        Engine::GameObject& go = PersistentScene().CreateGameObject("QueriedEventSystem");
        System = go.AddComponent<QueriedEventSystem>();
        Runtime.Behaviours().EndBatch({&go});
        // The binding is what lets MakeReceiver inject this system into the receivers it creates.
        Container.Bind<QueriedEventSystem>().FromInstance(*System);
    }

    // A receiver object at `position` that lists `events`, injected and enabled like one from scene data.
    QESReceiver& MakeReceiver(const std::string& name, const Vector3& position, const std::vector<std::string>& events,
                              bool active = true)
    {
        nlohmann::json document = {{"objects",
                                    {{{"id", 1},
                                      {"name", name},
                                      {"active", active},
                                      {"transform", {{"position", {position.x, position.y, position.z}}}},
                                      {"components", {{{"type", "QESReceiver"}, {"_events", events}}}}}}}};
        // Injection takes place inside the batch, so a receiver already knows its system when
        // EndBatch hands it over.
        Runtime.Behaviours().BeginBatch();
        auto roots =
            Engine::SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
        Container.InjectGameObject(*roots.front());
        Runtime.Behaviours().EndBatch(roots);
        // The argument true includes inactive objects, which is needed for receivers created with
        // active = false.
        QESReceiver* receiver = roots.front()->GetComponentInChildren<QESReceiver>(true);
        // Records what each receiver heard, in order.
        Heard[receiver];
        // Subscribes one recorder per listed name. Names other than these three get no recorder,
        // so a new message type needs its own branch here.
        for (const std::string& type : events)
        {
            if (type == "ExplosionEventMessage")
                receiver->Subscribe<ExplosionEventMessage>(
                    [this, receiver](QESEventMessage& m) {
                        // A type_info object lives as long as the program, so its address can be
                        // kept after the message is gone. The cast relies on the handler being
                        // called for ExplosionEventMessage only.
                        Heard[receiver].push_back({&typeid(m), static_cast<ExplosionEventMessage&>(m).Force});
                    });
            if (type == "ShootEventMessage")
                receiver->Subscribe<ShootEventMessage>(
                    [this, receiver](QESEventMessage& m) {
                        Heard[receiver].push_back({&typeid(m), 0.0f});
                    });
            if (type == "PoopedEventMessage")
                receiver->Subscribe<PoopedEventMessage>(
                    [this, receiver](QESEventMessage& m) {
                        Heard[receiver].push_back({&typeid(m), 0.0f});
                    });
        }
        return *receiver;
    }

    void SendExplosion(const Vector3& at, float radius, float force = 1.0f)
    {
        auto message = std::make_unique<ExplosionEventMessage>();
        message->Position = at;
        message->Force = force;
        // The message is filled in before the move, since the system owns it afterwards.
        System->SendSpatialEvent(at, radius, std::move(message));
    }

    std::vector<float> ForcesHeardBy(QESReceiver& receiver)
    {
        std::vector<float> forces;
        for (const HeardMessage& m : Heard[&receiver])
            forces.push_back(m.Force);
        return forces;
    }

    // Checks the list's invariant: the receiver in slot i stores index i, is marked as added, and
    // has its transform in slot i of the parallel list.
    void ExpectListInStep()
    {
        const StaticList<QESReceiver>& list = System->Receivers();
        // A fatal check, because the loop indexes the transforms by the receivers' length and
        // would run past a shorter list.
        ASSERT_EQ(System->ReceiverTransforms().size(), static_cast<size_t>(list.Length()));
        for (int i = 0; i < list.Length(); ++i)
        {
            EXPECT_EQ(list[i]->ElementIndex(), i);
            EXPECT_TRUE(list[i]->AddedToList());
            EXPECT_EQ(System->ReceiverTransforms()[static_cast<size_t>(i)], &list[i]->GetTransform());
        }
    }

    Engine::DiContainer Container{Runtime};
    // The game object owns the system; this is a plain pointer to it.
    QueriedEventSystem* System = nullptr;
    // Messages live only until the next late pass, so what was heard is copied out.
    struct HeardMessage
    {
        const std::type_info* Type;
        float Force;
    };
    // The keys are plain pointers, so the entry of a destroyed receiver must not be followed.
    std::map<QESReceiver*, std::vector<HeardMessage>> Heard;
};

TEST_F(QueriedEventSystemTest, ReceiversWithinTheRadiusHearTheEventAndOthersDoNot)
{
    struct Case
    {
        const char* Name;
        Vector3 Position;
        float Radius;
        bool Hears;
    };
    // The radius is inclusive. For {3, 4, 0} the squared distance is 9 + 16 = 25, equal to 5 * 5,
    // so it hears; with 4.01 it is 25.0801 and it does not. With radius 0 only a receiver at the
    // very point hears.
    const Case cases[] = {
        {"exactly on the radius", {3, 4, 0}, 5.0f, true}, {"just beyond the radius", {3, 4.01f, 0}, 5.0f, false},
        {"radius 0 at the event", {0, 0, 0}, 0.0f, true}, {"radius 0 next to the event", {0.001f, 0, 0}, 0.0f, false},
        {"well inside", {1, 1, 1}, 10.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Heard.clear();
        QESReceiver& receiver = MakeReceiver(c.Name, c.Position, {"ExplosionEventMessage"});
        // Lets the new receiver enter the list before the event is sent.
        Frame();
        SendExplosion({0, 0, 0}, c.Radius);
        Frame();
        EXPECT_EQ(Heard[&receiver].size(), c.Hears ? 1u : 0u);
        // Takes this case's receiver out again, so that only one receiver is listed in each case.
        receiver.GetGameObject().SetActive(false);
        Frame();
    }
}

TEST_F(QueriedEventSystemTest, OnlyTheMessagesExactListedClassIsDelivered)
{
    QESReceiver& shootOnly = MakeReceiver("ShootOnly", {0, 0, 0}, {"ShootEventMessage"});
    QESReceiver& both = MakeReceiver("Both", {1, 0, 0}, {"ShootEventMessage", "ExplosionEventMessage"});
    Frame();
    SendExplosion({0, 0, 0}, 10.0f);
    System->SendSpatialEvent({0, 0, 0}, 10.0f, std::make_unique<ShootEventMessage>(Vector3{0, 0, 0}, 2.0f));
    System->SendSpatialEvent({0, 0, 0}, 10.0f, std::make_unique<PoopedEventMessage>());
    Frame();
    // Three events are sent, and the receivers pick by class; nobody lists PoopedEventMessage, so
    // it goes unheard. The second receiver gets its two in sending order, explosion first.
    ASSERT_EQ(Heard[&shootOnly].size(), 1u);
    EXPECT_EQ(*Heard[&shootOnly][0].Type, typeid(ShootEventMessage));
    ASSERT_EQ(Heard[&both].size(), 2u);
    EXPECT_EQ(*Heard[&both][0].Type, typeid(ExplosionEventMessage));
    EXPECT_EQ(*Heard[&both][1].Type, typeid(ShootEventMessage));
}

TEST_F(QueriedEventSystemTest, EventsReachAReceiverInTheOrderSentAndOnlyInTheLatePass)
{
    QESReceiver& receiver = MakeReceiver("Receiver", {0, 0, 0}, {"ExplosionEventMessage"});
    Frame();
    SendExplosion({0, 0, 0}, 1.0f, 1.0f);
    SendExplosion({0, 0, 0}, 1.0f, 2.0f);
    EXPECT_TRUE(Heard[&receiver].empty()) << "delivered when sent";
    Frame();
    EXPECT_EQ(ForcesHeardBy(receiver), (std::vector<float>{1.0f, 2.0f}));
    Frame();
    EXPECT_EQ(Heard[&receiver].size(), 2u) << "a batch is delivered once";
}

TEST_F(QueriedEventSystemTest, ReceiverEnabledBeforeTheLatePassHearsThatFramesEvents)
{
    QESReceiver& receiver = MakeReceiver("Late", {0, 0, 0}, {"ExplosionEventMessage"});
    // There is no Frame() between creating the receiver and sending, so it is not in the list yet
    // when the event is queued.
    SendExplosion({0, 0, 0}, 1.0f);
    Frame();
    EXPECT_EQ(Heard[&receiver].size(), 1u);

    receiver.GetGameObject().SetActive(false);
    SendExplosion({0, 0, 0}, 1.0f);
    // The event was sent after the receiver was disabled but before any pass removed it, so
    // removal has to come before delivery within the frame.
    Frame();
    EXPECT_EQ(Heard[&receiver].size(), 1u) << "a receiver disabled before the late pass is removed first";
}

TEST_F(QueriedEventSystemTest, EventSentFromAHandlerArrivesInTheNextFrame)
{
    QESReceiver& receiver = MakeReceiver("Echo", {0, 0, 0}, {"ExplosionEventMessage"});
    int echoes = 0;
    receiver.Subscribe<ExplosionEventMessage>(
        [&](QESEventMessage& m)
        {
            // Only the first message with a force below 5 sends an echo. The echo itself has force
            // 5 and fails the first condition, so the exchange ends after one round.
            if (static_cast<ExplosionEventMessage&>(m).Force < 5.0f && echoes++ == 0)
                SendExplosion({0, 0, 0}, 1.0f, 5.0f);
        });
    Frame();
    SendExplosion({0, 0, 0}, 1.0f, 1.0f);
    Frame();
    // The echo was queued during delivery and must not join the batch being delivered.
    EXPECT_EQ(ForcesHeardBy(receiver), (std::vector<float>{1.0f}));
    Frame();
    EXPECT_EQ(ForcesHeardBy(receiver), (std::vector<float>{1.0f, 5.0f}));
}

TEST_F(QueriedEventSystemTest, RemovingTwoSlotsInOneFrameKeepsEveryIndexAndTransformInStep)
{
    std::vector<QESReceiver*> six;
    for (int i = 0; i < 6; ++i)
        six.push_back(&MakeReceiver(fmt::format("R{}", i), {static_cast<float>(i), 0, 0}, {"ExplosionEventMessage"}));
    Frame();
    ASSERT_EQ(System->Receivers().Length(), 6);
    // Slot 5 is the last one. If removal fills a gap from the end, freeing slot 2 moves that
    // receiver there, so its own removal must use the new index and not 5.
    QESReceiver* atTwo = System->Receivers()[2];
    QESReceiver* atFive = System->Receivers()[5];
    atTwo->GetGameObject().SetActive(false);
    atFive->GetGameObject().SetActive(false);
    Frame();
    EXPECT_EQ(System->Receivers().Length(), 4);
    ExpectListInStep();
    for (QESReceiver* r : System->Receivers())
        EXPECT_TRUE(r != atTwo && r != atFive);

    // The survivors still hear at their own positions.
    SendExplosion({0, 0, 0}, 100.0f);
    Frame();
    for (QESReceiver* r : six)
        EXPECT_EQ(Heard[r].size(), (r == atTwo || r == atFive) ? 0u : 1u) << r->GetGameObject().GetName();
}

TEST_F(QueriedEventSystemTest, EnabledAndDisabledInOneFrameStaysOutAndRemovesNoOtherReceiver)
{
    QESReceiver& a = MakeReceiver("A", {0, 0, 0}, {"ExplosionEventMessage"});
    QESReceiver& b = MakeReceiver("B", {0, 0, 0}, {"ExplosionEventMessage"});
    Frame();
    // C was never in the list; its stale index 0 names A's slot.
    QESReceiver& c = MakeReceiver("C", {0, 0, 0}, {"ExplosionEventMessage"}, false);
    // Switched on and off with no frame between, C has both requests pending at once and must
    // cancel out without touching the slot that its index names.
    c.GetGameObject().SetActive(true);
    c.GetGameObject().SetActive(false);
    // B toggles the other way: disabled and enabled again, it must stay.
    b.GetGameObject().SetActive(false);
    b.GetGameObject().SetActive(true);
    SendExplosion({0, 0, 0}, 1.0f);
    Frame();
    EXPECT_EQ(System->Receivers().Length(), 2);
    ExpectListInStep();
    // A and B hear exactly once: A was not removed in place of C, and B's toggling did not list it
    // twice.
    EXPECT_EQ(Heard[&a].size(), 1u);
    EXPECT_EQ(Heard[&b].size(), 1u);
    EXPECT_EQ(Heard[&c].size(), 0u);
    EXPECT_FALSE(c.AddedToList());
}

TEST_F(QueriedEventSystemTest, DestroyedReceiverIsSkippedAndItsSlotFreed)
{
    QESReceiver& a = MakeReceiver("A", {0, 0, 0}, {"ExplosionEventMessage"});
    QESReceiver& doomed = MakeReceiver("Doomed", {0, 0, 0}, {"ExplosionEventMessage"});
    QESReceiver& c = MakeReceiver("C", {0, 0, 0}, {"ExplosionEventMessage"});
    Frame();
    // The doomed receiver sits between two others, so freeing its slot must not disturb the
    // neighbours.
    Engine::Object::Destroy(&doomed.GetGameObject());
    // The pointer will soon dangle, so its record is dropped before the frame that destroys the
    // receiver.
    Heard.erase(&doomed);
    Frame();
    SendExplosion({0, 0, 0}, 1.0f);
    Frame();
    EXPECT_EQ(System->Receivers().Length(), 2);
    ExpectListInStep();
    EXPECT_EQ(Heard[&a].size(), 1u);
    EXPECT_EQ(Heard[&c].size(), 1u);
}

TEST_F(QueriedEventSystemTest, EveryPairOfABusyFrameIsDeliveredInSlotOrderWithAndWithoutWorkers)
{
    // More receiver-event pairs than the result list starts with (300 x 3 > 256), on the main thread and on
    // the job system's workers, whose batches finish in any order: receivers still hear in slot order.
    for (int workers : {0, 2})
    {
        SCOPED_TRACE(workers);
        Engine::JobSystem jobs(workers);
        // With 0 workers the system is given no job system at all, which selects the path on the
        // main thread.
        System->Construct(workers > 0 ? &jobs : nullptr);
        Heard.clear();
        std::vector<QESReceiver*> many;
        std::vector<QESReceiver*> order;
        for (int i = 0; i < 300; ++i)
        {
            // The positions run from 0 to 16 along x, so all 300 receivers are within the radius
            // of 20 used below.
            many.push_back(
                &MakeReceiver(fmt::format("M{}", i), {static_cast<float>(i % 17), 0, 0}, {"ExplosionEventMessage"}));
            QESReceiver* r = many.back();
            // A second handler beside the recorder from MakeReceiver: Heard keeps one list per
            // receiver, while order shows the sequence across all of them.
            r->Subscribe<ExplosionEventMessage>([&order, r](QESEventMessage&) { order.push_back(r); });
        }
        Frame();
        for (float force : {1.0f, 2.0f, 3.0f})
            SendExplosion({0, 0, 0}, 20.0f, force);
        Frame();
        for (QESReceiver* r : many)
            EXPECT_EQ(ForcesHeardBy(*r), (std::vector<float>{1.0f, 2.0f, 3.0f})) << r->GetGameObject().GetName();
        // The expected sequence is grouped by receiver: slot 0 three times, then slot 1 three
        // times, and so on for 900 entries. Slots are read from the system, since creation order
        // need not match them.
        std::vector<QESReceiver*> slots, eachThrice;
        for (int i = 0; i < System->Receivers().Length(); ++i)
        {
            slots.push_back(System->Receivers()[i]);
            eachThrice.insert(eachThrice.end(), 3, slots.back());
        }
        EXPECT_EQ(order, eachThrice);
        order.clear();
        ExplosionEventMessage immediate;
        // The direct path calls each receiver once, in slot order, and returns after delivery, so
        // no Frame() is needed.
        System->ProcessSpatialEvent({0, 0, 0}, 20.0f, immediate);
        EXPECT_EQ(order, slots);
        // The handlers hold a reference to this round's order vector, so the receivers have to go
        // before the round ends.
        for (QESReceiver* r : many)
            Engine::Object::Destroy(&r->GetGameObject());
        Frame();
        // The job system is local to the loop body, so the system must drop its pointer before
        // that object is destroyed.
        System->Construct(nullptr);
    }
}

TEST_F(QueriedEventSystemTest, ImmediateEventReachesTheReceiversInRangeAtOnce)
{
    QESReceiver& near = MakeReceiver("Near", {1, 0, 0}, {"ExplosionEventMessage"});
    QESReceiver& far = MakeReceiver("Far", {9, 0, 0}, {"ExplosionEventMessage"});
    Frame();
    ExplosionEventMessage message;
    // The message stays with the caller and is passed by reference, so it lives on the stack here.
    // No Frame() follows, which is the point: Near, 1 unit away, has heard it when the call
    // returns, while Far at 9 is beyond the radius of 2.
    System->ProcessSpatialEvent({0, 0, 0}, 2.0f, message);
    EXPECT_EQ(Heard[&near].size(), 1u);
    EXPECT_EQ(Heard[&far].size(), 0u);
}

// Each debug sender, called from a scene control, sends its event where it stands, with its 10 m radius.
TEST_F(QueriedEventSystemTest, DebugSendersSendTheirEventAtTheirOwnPosition)
{
    // The lambdas capture nothing, so they convert to the plain function pointer. Type is a
    // reference because type_info cannot be copied.
    struct Case
    {
        const char* Event;
        const std::type_info& Type;
        void (*Send)(Engine::GameObject&, QueriedEventSystem&);
    };
    const Case cases[] = {
        {"ExplosionEventMessage", typeid(ExplosionEventMessage),
         [](Engine::GameObject& go, QueriedEventSystem& system)
         {
             auto* sender = go.AddComponent<DebugInvokeExplosionEvent>();
             sender->Construct(system);
             sender->Explode();
         }},
        {"PoopedEventMessage", typeid(PoopedEventMessage),
         [](Engine::GameObject& go, QueriedEventSystem& system)
         {
             auto* sender = go.AddComponent<DebugSendPoopEvent>();
             sender->Construct(system);
             // The method is named SendShootEvent on this class too, but the event it must send is
             // PoopedEventMessage.
             sender->SendShootEvent();
         }},
        {"ShootEventMessage", typeid(ShootEventMessage),
         [](Engine::GameObject& go, QueriedEventSystem& system)
         {
             auto* sender = go.AddComponent<DebugSendShootEvent>();
             sender->Construct(system);
             sender->SendShootEvent();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Event);
        Heard.clear();
        // Near is 8 units from the sender at x = 50 and AtOrigin is 50 away. An event sent from
        // the origin by mistake would reach the wrong one of the two.
        QESReceiver& near = MakeReceiver("Near", {58, 0, 0}, {c.Event});
        QESReceiver& atOrigin = MakeReceiver("AtOrigin", {0, 0, 0}, {c.Event});
        Engine::GameObject& sender = PersistentScene().CreateGameObject("Sender");
        sender.GetTransform().SetPosition({50, 0, 0});
        Frame();
        c.Send(sender, *System);
        Frame();
        ASSERT_EQ(Heard[&near].size(), 1u);
        EXPECT_EQ(*Heard[&near][0].Type, c.Type);
        EXPECT_TRUE(Heard[&atOrigin].empty());
        // The casts give both pointers one type, which the braced list needs.
        for (Engine::Component* gone :
             {static_cast<Engine::Component*>(&near), static_cast<Engine::Component*>(&atOrigin)})
            Engine::Object::Destroy(&gone->GetGameObject());
        Engine::Object::Destroy(&sender);
        // The old receivers leave the list here, before the next case sends.
        Frame();
    }
}

TEST_F(QueriedEventSystemTest, ReceiverConfigurationErrorsAreLoggedAndTheRestStillWorks)
{
    Engine::LogCapture log;
    QESReceiver& shootOnly = MakeReceiver("ShootOnly", {0, 0, 0}, {"ShootEventMessage"});
    // Subscribing to a class that the receiver does not list is refused with false and a log
    // message, not an exception.
    EXPECT_FALSE(shootOnly.Subscribe<ExplosionEventMessage>([](QESEventMessage&) {}));
    EXPECT_TRUE(log.Contains("[QESReceiver] No handler for message type ExplosionEventMessage"));

    // The duplicate sits before another type on purpose: if skipping it shifted later entries,
    // ExplosionEventMessage would end up with the wrong handler list.
    QESReceiver& twice =
        MakeReceiver("Twice", {0, 0, 0}, {"ShootEventMessage", "ShootEventMessage", "ExplosionEventMessage"});
    EXPECT_TRUE(log.Contains("twice"));
    EXPECT_TRUE(twice.Handles(typeid(ExplosionEventMessage))) << "types after a duplicate keep their list";
    Frame();
    SendExplosion({0, 0, 0}, 1.0f);
    Frame();
    // Shows that the type after the duplicate is not just known to the receiver but still
    // delivered, and exactly once.
    EXPECT_EQ(Heard[&twice].size(), 1u);
}

} // namespace
