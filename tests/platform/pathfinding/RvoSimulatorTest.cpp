#include "platform/pathfinding/RvoSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <vector>

using Engine::Vector2;

namespace
{

struct Walker
{
    int id;
    Vector2 goal;
};

// Steps the agents towards their goals for `seconds`, moving each by its chosen velocity, and
// returns the smallest gap seen between any two of them (distance minus both radii). `chose`, when
// given, hears every agent's record right after each step has chosen its velocity.
float Walk(Platform::RvoSimulator& rvo, std::vector<Walker>& walkers, float speed, float seconds,
           const std::function<void(const Platform::RvoAgent&)>& chose = {})
{
    const float dt = 0.02f;
    float smallestGap = 1e9f;
    for (float t = 0.0f; t < seconds; t += dt)
    {
        for (Walker& w : walkers)
        {
            Platform::RvoAgent& agent = *rvo.GetAgent(w.id);
            Vector2 toGoal = w.goal - agent.position;
            float left = Engine::Magnitude(toGoal);
            agent.desiredVelocity = left > 1e-3f ? toGoal / left * std::min(speed, left / dt) : Vector2(0.0f);
        }
        rvo.Step(dt);
        for (Walker& w : walkers)
        {
            Platform::RvoAgent& agent = *rvo.GetAgent(w.id);
            if (chose)
                chose(agent);
            agent.position += agent.velocity * dt;
        }
        for (size_t i = 0; i < walkers.size(); ++i)
            for (size_t j = i + 1; j < walkers.size(); ++j)
            {
                const Platform::RvoAgent& a = *rvo.GetAgent(walkers[i].id);
                const Platform::RvoAgent& b = *rvo.GetAgent(walkers[j].id);
                smallestGap = std::min(smallestGap, Engine::Distance(a.position, b.position) - a.radius - b.radius);
            }
    }
    return smallestGap;
}

int Add(Platform::RvoSimulator& rvo, Vector2 position)
{
    Platform::RvoAgent agent;
    agent.position = position;
    agent.radius = 0.5f;
    agent.maxSpeed = 2.0f;
    return rvo.AddAgent(agent);
}

TEST(RvoSimulatorTest, AgentsCrossingPassWithoutOverlapAndArrive)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<Vector2, Vector2>> startsAndGoals;
    };
    const Case cases[] = {
        {"two head on", {{{-5, 0}, {5, 0}}, {{5, 0}, {-5, 0}}}},
        {"two at right angles", {{{-5, 0}, {5, 0}}, {{0, -5}, {0, 5}}}},
        {"four swapping through the middle",
         {{{-5, 0}, {5, 0}}, {{5, 0}, {-5, 0}}, {{0, -5}, {0, 5}}, {{0, 5}, {0, -5}}}},
    };
    for (const Case& c : cases)
    {
        Platform::RvoSimulator rvo;
        std::vector<Walker> walkers;
        for (const auto& [start, goal] : c.startsAndGoals)
            walkers.push_back({Add(rvo, start), goal});
        float gap = Walk(rvo, walkers, 1.5f, 20.0f);
        EXPECT_GT(gap, -0.02f) << c.what;
        for (const Walker& w : walkers)
            EXPECT_LT(Engine::Distance(rvo.GetAgent(w.id)->position, w.goal), 0.1f) << c.what;
    }
}

TEST(RvoSimulatorTest, AnAgentAloneTakesTheVelocityItWantsUpToItsMaximum)
{
    Platform::RvoSimulator rvo;
    int near = Add(rvo, {0, 0});
    int far = Add(rvo, {100, 0});
    rvo.GetAgent(near)->desiredVelocity = {1.0f, 0.5f};
    rvo.GetAgent(far)->desiredVelocity = {0.0f, 8.0f};
    rvo.Step(0.02f);
    EXPECT_EQ(rvo.GetAgent(near)->velocity, Vector2(1.0f, 0.5f));
    EXPECT_FALSE(rvo.GetAgent(near)->crowded);
    EXPECT_NEAR(rvo.GetAgent(far)->velocity.y, 2.0f, 1e-5f);
}

TEST(RvoSimulatorTest, OthersGoAroundALockedAgent)
{
    Platform::RvoSimulator rvo;
    std::vector<Walker> walkers = {{Add(rvo, {-5, 0.1f}), {5, 0.1f}}};
    int post = Add(rvo, {0, 0});
    rvo.GetAgent(post)->locked = true;
    walkers.push_back({post, {0, 0}});
    float gap = Walk(rvo, walkers, 1.5f, 20.0f);
    EXPECT_GT(gap, -0.02f);
    EXPECT_EQ(rvo.GetAgent(post)->position, Vector2(0, 0));
    EXPECT_LT(Engine::Distance(rvo.GetAgent(walkers[0].id)->position, walkers[0].goal), 0.1f);
}

TEST(RvoSimulatorTest, RemovedIdsAreGoneAndReused)
{
    Platform::RvoSimulator rvo;
    int a = Add(rvo, {0, 0});
    Add(rvo, {1, 0});
    rvo.RemoveAgent(a);
    EXPECT_EQ(rvo.GetAgent(a), nullptr);
    EXPECT_EQ(rvo.AgentCount(), 1);
    EXPECT_EQ(Add(rvo, {2, 0}), a);
    rvo.RemoveAgent(99);
    EXPECT_EQ(rvo.AgentCount(), 2);
}

} // namespace

// The grid's neighbours are exactly those a scan of every agent finds: crowds packed into a few cells,
// agents on cell borders and far away, freed slots, and agents at positions off every cell.
TEST(RvoSimulatorTest, GridNeighboursMatchEveryAgentScanned)
{
    std::mt19937 random(7);
    for (float distance : {10.0f, 3.0f, 0.5f})
    {
        Platform::RvoSimulator rvo;
        rvo.neighbourDistance = distance;
        std::vector<int> ids;
        std::uniform_real_distribution<float> town(-90.0f, 90.0f);
        std::uniform_real_distribution<float> square(-4.0f, 4.0f);
        for (int i = 0; i < 300; ++i)
            ids.push_back(
                Add(rvo, i % 3 == 0 ? Vector2(square(random), square(random)) : Vector2(town(random), town(random))));
        // Exactly on cell borders and a distance apart, far out, and not finite.
        for (float x : {0.0f, distance, -distance, 2.0f * distance, distance * 0.999f})
            ids.push_back(Add(rvo, Vector2(x, distance)));
        ids.push_back(Add(rvo, Vector2(3e9f, -3e9f)));
        ids.push_back(Add(rvo, Vector2(3e9f + 1.0f, -3e9f)));
        ids.push_back(Add(rvo, Vector2(std::nanf(""), 0.0f)));
        ids.push_back(Add(rvo, Vector2(std::numeric_limits<float>::infinity(), 0.0f)));
        for (int i = 0; i < 40; ++i)
            rvo.RemoveAgent(ids[static_cast<size_t>(i * 7)]);
        std::vector<int> found;
        for (int id : ids)
        {
            rvo.FindNeighbours(id, found);
            std::vector<int> expected;
            if (const Platform::RvoAgent* self = rvo.GetAgent(id))
                for (int other : ids)
                    if (other != id && rvo.GetAgent(other) != nullptr &&
                        Engine::SqrMagnitude(rvo.GetAgent(other)->position - self->position) < distance * distance)
                        expected.push_back(other);
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(found, expected) << "agent " << id << " at neighbour distance " << distance;
        }
    }
}

// What a crowd chooses, step by step, is pinned bit for bit: a dense square of agents crossing one another,
// some locked, some touching from the start, walked for a second. The digest covers every chosen
// velocity and crowded flag, so a change to how the candidates are weighed or cut short that picks a
// different velocity anywhere shows here.
TEST(RvoSimulatorTest, ADenseCrowdChoosesAsPinned)
{
    std::mt19937 random(23);
    std::uniform_real_distribution<float> square(-6.0f, 6.0f);
    Platform::RvoSimulator rvo;
    std::vector<Walker> walkers;
    for (int i = 0; i < 60; ++i)
    {
        // Drawn one by one: the order in which a call's arguments are evaluated differs between compilers (GCC
        // goes right to left), and the pinned digest was taken with y drawn before x.
        const float startY = square(random);
        const float startX = square(random);
        const Vector2 start(startX, startY);
        const int id = Add(rvo, start);
        rvo.GetAgent(id)->locked = i % 13 == 0;
        const float offsetY = square(random);
        const float offsetX = square(random);
        walkers.push_back({id, -start + Vector2(offsetX, offsetY) * 0.2f});
    }
    std::uint64_t digest = 14695981039346656037ull;
    const auto mix = [&digest](std::uint32_t bits)
    {
        digest ^= bits;
        digest *= 1099511628211ull;
    };
    Walk(rvo, walkers, 1.5f, 1.0f,
         [&](const Platform::RvoAgent& agent)
         {
             mix(std::bit_cast<std::uint32_t>(agent.velocity.x));
             mix(std::bit_cast<std::uint32_t>(agent.velocity.y));
             mix(agent.crowded ? 1u : 0u);
         });
    EXPECT_EQ(digest, 16944768608645303922ull) << std::hex << digest;
}
