/*
 * Checks how tweens behave over time by feeding a TweenManager hand-picked deltas instead of a
 * real clock, so each expected value can be worked out on paper. A tween reads its start through a
 * getter, writes through a setter, and is steered through the Tween handle that its creation
 * returns. Nothing advances until an update pass runs, though some handle calls, such as Complete
 * and Rewind, write the value at once. Cases cover timing, loops, value types, callback order,
 * kills made from inside callbacks, and handles whose tween or manager is gone.
 */
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace
{

class TweenTest : public ::testing::Test
{
protected:
    // Passes the same delta as scaled and unscaled time, so tweens on either clock advance alike.
    // Tests that need the two clocks to differ call Update themselves.
    void Step(float delta, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            tweens.Update(TweenUpdateType::Normal, delta, delta);
    }

    // Getter and setter both reach the fixture's `value`, so a test can move it mid-flight, and
    // several tweens made here write to the same float.
    Tween FloatTo(float end, float duration)
    {
        return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }

    // Records every callback of `tween` into `events` under `name`.
    void Record(Tween tween, const std::string& name)
    {
        // `name` is captured by copy: callers pass a literal, so the reference is to a temporary
        // string that is gone before the callbacks run.
        tween.OnStart([this, name] { events.push_back(name + ":start"); })
            .OnUpdate([this, name] { events.push_back(name + ":update"); })
            .OnStepComplete([this, name] { events.push_back(name + ":step"); })
            .OnComplete([this, name] { events.push_back(name + ":complete"); })
            .OnKill([this, name] { events.push_back(name + ":kill"); });
    }

    // GoogleTest builds a new fixture object for each test, so every test begins with its own
    // manager, `value` at 0 and no events.
    TweenManager tweens;
    float value = 0.0f;
    std::vector<std::string> events;
};

} // namespace

TEST_F(TweenTest, FloatTweenReachesEndWithCallbacksInOrder)
{
    Tween tween = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear);
    Record(tween, "t");

    std::vector<float> seen;
    for (int i = 0; i < 4; ++i)
    {
        Step(0.25f);
        seen.push_back(value);
    }

    // Exact comparison works because multiples of 0.25 have exact binary forms; steps of 0.1 would
    // need a tolerance.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    // The last step still sends its update before the loop and completion callbacks, and the kill
    // comes last because a finished tween is removed by default.
    EXPECT_EQ(events, (std::vector<std::string>{"t:start", "t:update", "t:update", "t:update", "t:update", "t:step",
                                                "t:complete", "t:kill"}));
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad)
{
    FloatTo(1.0f, 1.0f);
    Step(0.5f);
    // Out-quad at half time is 1 - (1 - 0.5)^2 = 0.75; a linear tween would give 0.5.
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, TenFrameStepsOfOneTenthCompleteAOneSecondTween)
{
    bool completed = false;
    FloatTo(1.0f, 1.0f).OnComplete([&] { completed = true; });
    // 0.1 has no exact binary form, so ten additions need not land on exactly 1. The tween must
    // still finish on the tenth step and not wait for an eleventh.
    Step(0.1f, 10);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, DelayWaitsAndStartValueIsReadWhenItEnds)
{
    Tween tween = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Record(tween, "t");

    Step(0.25f);
    EXPECT_TRUE(events.empty());
    value = 6.0f; // someone else moved it during the delay
    Step(0.5f);   // 0.25 s of delay left, 0.25 s played

    EXPECT_EQ(events, (std::vector<std::string>{"t:start", "t:update"}));
    // The start is 6, not the 0 present at creation: 6 + (10 - 6) * 0.25 = 7. A step that outlasts
    // the delay hands its remainder to the tween, and Elapsed leaves the delay out.
    EXPECT_FLOAT_EQ(value, 7.0f);
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.25f);
}

TEST_F(TweenTest, ZeroDurationCompletesOnFirstUpdate)
{
    Tween tween = FloatTo(3.0f, 0.0f);
    Record(tween, "t");
    // A pass with no time in it is enough to finish a tween of zero length, and the whole callback
    // sequence still runs, with no division by the duration showing up in the value.
    Step(0.0f);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"t:start", "t:update", "t:step", "t:complete", "t:kill"}));
}

TEST_F(TweenTest, LoopTypesPlayTheirShapes)
{
    struct Case
    {
        LoopType type;
        std::vector<float> values; // after each 0.5 s step of a 1 s linear 0 -> 1 tween with 3 loops
    };
    // Where a step lands on a loop boundary, Restart already shows the next loop's start (0),
    // except after the last loop, which rests at the end (1). Yoyo runs 0 to 1, back to 0, then to
    // 1 again, so an odd loop count finishes at the end value. Incremental begins each loop where
    // the last one stopped, reaching 3 * 1 = 3.
    const Case cases[] = {
        {LoopType::Restart, {0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 1.0f}},
        {LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}},
        {LoopType::Incremental, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f}},
    };
    for (const Case& c : cases)
    {
        // Must be reset before the tween is made, since the getter would otherwise hand the
        // previous case's final value over as the start.
        value = 0.0f;
        int steps = 0;
        int completes = 0;
        // The callbacks hold references to this iteration's counters. The tween is dead by the end
        // of the iteration, so they are not called after the counters are gone.
        Tween tween = FloatTo(1.0f, 1.0f)
                          .SetEase(Ease::Linear)
                          .SetLoops(3, c.type)
                          .OnStepComplete([&] { ++steps; })
                          .OnComplete([&] { ++completes; });
        std::vector<float> seen;
        for (int i = 0; i < 6; ++i)
        {
            Step(0.5f);
            seen.push_back(value);
        }
        EXPECT_EQ(seen, c.values) << static_cast<int>(c.type);
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, OneBigStepCrossesEveryLoop)
{
    int steps = 0;
    FloatTo(1.0f, 0.1f).SetEase(Ease::Linear).SetLoops(5, LoopType::Incremental).OnStepComplete([&] { ++steps; });
    // Five loops of 0.1 s take 0.5 s, so one 10 s step passes them all. Each loop must still
    // report its own step, and the surplus 9.5 s must not add to the value: 5 * 1 = 5.
    Step(10.0f);
    EXPECT_EQ(steps, 5);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenTest, InfiniteLoopsKeepPlayingAndCountLoops)
{
    bool completed = false;
    Tween tween = FloatTo(1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
    // 41 * 0.25 = 10.25 s: ten whole loops plus a quarter of the eleventh. A loop count of -1
    // means the tween never completes by itself.
    Step(0.25f, 41);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_FALSE(completed);
    EXPECT_EQ(tween.CompletedLoops(), 10);
    EXPECT_FLOAT_EQ(tween.ElapsedPercentage(), 0.25f); // endless: fraction of the current loop
}

TEST_F(TweenTest, ElapsedPercentageCountsLoops)
{
    Tween tween = FloatTo(1.0f, 1.0f).SetLoops(4, LoopType::Restart);
    Step(1.5f);
    // 1.5 s of 4 * 1 s is 0.375. With false, only the current loop counts: 0.5 s of 1 s. These are
    // fractions of time, untouched by the ease.
    EXPECT_FLOAT_EQ(tween.ElapsedPercentage(), 0.375f);
    EXPECT_FLOAT_EQ(tween.ElapsedPercentage(false), 0.5f);
    EXPECT_FLOAT_EQ(tween.Duration(), 4.0f);
    EXPECT_FLOAT_EQ(tween.Duration(false), 1.0f);
}

TEST_F(TweenTest, RelativeEndIsAddedToTheStart)
{
    value = 2.0f;
    FloatTo(3.0f, 1.0f).SetRelative();
    Step(1.0f);
    // 2 + 3 = 5; an absolute end would have stopped at 3.
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenTest, FromShowsTheGivenValueAtOnceAndPlaysBackToTheCurrentOne)
{
    value = 1.0f;
    // From swaps the ends and writes the given value inside the call, before any step. From there
    // it runs 5 to 1, so halfway is 3.
    FloatTo(5.0f, 1.0f).SetEase(Ease::Linear).From();
    EXPECT_FLOAT_EQ(value, 5.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 3.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 1.0f);

    // With true, the given value is an offset from the current one: it starts at 1 + 2 = 3 and
    // returns to 1. The first tween has completed, so it no longer writes `value`.
    FloatTo(2.0f, 1.0f).From(true);
    EXPECT_FLOAT_EQ(value, 3.0f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, SnappingRoundsWrittenValues)
{
    FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetSnapping();
    Step(0.33f);
    // The unrounded value is 10 * 0.33 = 3.3.
    EXPECT_FLOAT_EQ(value, 3.0f);
}

TEST_F(TweenTest, OtherValueTypesInterpolate)
{
    int count = 0;
    Color color(1.0f, 0.0f, 0.0f, 1.0f);
    Color faded(0.2f, 0.4f, 0.6f, 1.0f);
    Vector4 v4(0.0f);
    Vector2 v2(0.0f);
    tweens.To([&] { return count; }, [&](int v) { count = v; }, 10, 1.0f).SetEase(Ease::Linear);
    tweens.To([&] { return color; }, [&](Color c) { color = c; }, Color(0.0f, 1.0f, 0.0f, 0.0f), 1.0f)
        .SetEase(Ease::Linear);
    // The setter receives a whole Color, so the other channels have to come from a recent read.
    // The red set below, after creation, would be overwritten if they were taken when the tween
    // was made.
    tweens.ToAlpha([&] { return faded; }, [&](Color c) { faded = c; }, 0.0f, 1.0f).SetEase(Ease::Linear);
    tweens.To([&] { return v4; }, [&](Vector4 v) { v4 = v; }, Vector4(2.0f, 4.0f, 6.0f, 8.0f), 1.0f)
        .SetEase(Ease::Linear);
    tweens.To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(1.0f, -1.0f), 1.0f).SetEase(Ease::Linear);

    faded.r = 0.9f; // alpha-only tweens leave the colour channels to others
    Step(0.3f);

    // At 0.3 of the way: count is 10 * 0.3 = 3, channels going from 1 to 0 stand at 0.7, w is 8 *
    // 0.3 = 2.4 and v2.y is -1 * 0.3.
    EXPECT_EQ(count, 3);
    EXPECT_NEAR(color.r, 0.7f, 1e-5f);
    EXPECT_NEAR(color.g, 0.3f, 1e-5f);
    EXPECT_NEAR(color.a, 0.7f, 1e-5f);
    EXPECT_NEAR(faded.a, 0.7f, 1e-5f);
    EXPECT_FLOAT_EQ(faded.r, 0.9f);
    EXPECT_NEAR(v4.w, 2.4f, 1e-5f);
    EXPECT_NEAR(v2.y, -0.3f, 1e-5f);
}

TEST_F(TweenTest, AxisConstraintChangesOneComponentOnly)
{
    Vector3 position(1.0f, 2.0f, 3.0f);
    tweens.To([&] { return position; }, [&](Vector3 p) { position = p; }, Vector3(10.0f), 1.0f)
        .SetEase(Ease::Linear)
        .SetAxis(AxisConstraint::Y);
    Step(0.5f);
    position.x = 7.0f; // another writer owns x
    Step(0.5f);
    // The setter replaces the whole vector, so x survives only if the tween takes the
    // unconstrained components from the getter while it plays. The x and z of the end value, both
    // 10, are ignored.
    EXPECT_EQ(position, Vector3(7.0f, 10.0f, 3.0f));
}

TEST_F(TweenTest, RotationTakesTheShortestWay)
{
    Quaternion rotation = Euler(0.0f, 350.0f, 0.0f);
    // -q is the same end rotation; the tween must not go the long way round for it either.
    Quaternion end = -Euler(0.0f, 10.0f, 0.0f);
    // From 350 to 10 degrees is 20 degrees through zero, so halfway is the identity. The long way
    // round would be at 180 degrees there.
    tweens.To([&] { return rotation; }, [&](Quaternion q) { rotation = q; }, end, 1.0f).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_LT(Angle(rotation, Quaternions::Identity), 0.1f);
    Step(0.5f);
    EXPECT_LT(Angle(rotation, Euler(0.0f, 10.0f, 0.0f)), 0.1f);
}

TEST_F(TweenTest, IncrementalRotationKeepsTurning)
{
    Quaternion rotation = Quaternions::Identity;
    tweens.To([&] { return rotation; }, [&](Quaternion q) { rotation = q; }, Euler(0.0f, 0.0f, 90.0f), 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Incremental);
    Step(1.0f, 3);
    // Each loop turns a further 90 degrees from where the last one ended, 3 * 90 = 270; replaying
    // the same loop would end at 90.
    EXPECT_LT(Angle(rotation, Euler(0.0f, 0.0f, 270.0f)), 0.1f);
}

TEST_F(TweenTest, CustomCurveDrivesProgress)
{
    FloatTo(8.0f, 1.0f).SetEase([](float t) { return t * t * t; });
    Step(0.5f);
    // The curve maps 0.5 to 0.5^3 = 0.125, and 8 * 0.125 = 1.
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, KillStopsWhereItIsButCompleteJumpsToTheEnd)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing and work
        // only on the handle they are given.
        void (*act)(const Tween&);
        float value;
        std::vector<std::string> events;
        bool finishedCompleted;
    };
    const Case cases[] = {
        {"kill", [](const Tween& t) { t.Kill(); }, 0.25f, {"t:kill"}, false},
        {"complete", [](const Tween& t) { t.Complete(); }, 1.0f, {"t:update", "t:step", "t:complete", "t:kill"}, true},
        {"kill(true)",
         [](const Tween& t) { t.Kill(true); },
         1.0f,
         {"t:update", "t:step", "t:complete", "t:kill"},
         true},
    };
    for (const Case& c : cases)
    {
        value = 0.0f;
        Tween tween = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear);
        bool finished = false;
        bool completed = false;
        // The listener's argument tells how the tween ended: false for a plain kill, true when it
        // was completed first, including through Kill(true).
        tween.AddFinishedListener(
            [&](bool done)
            {
                finished = true;
                completed = done;
            });
        Step(0.25f);
        // Drops the previous case's events. Recording begins only after the first step, when the
        // start callback has already fired, so no case expects "t:start".
        events.clear();
        Record(tween, "t");
        c.act(tween);
        // Time passed after the end must change neither the value nor the events.
        Step(0.25f);
        EXPECT_FLOAT_EQ(value, c.value) << c.name;
        EXPECT_EQ(events, c.events) << c.name;
        EXPECT_TRUE(finished) << c.name;
        EXPECT_EQ(completed, c.finishedCompleted) << c.name;
        EXPECT_FALSE(tween.IsActive()) << c.name;
    }
}

TEST_F(TweenTest, CompletingAnEndlessTweenFinishesItsCurrentLoop)
{
    Tween tween = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    bool completed = false;
    tween.OnComplete([&] { completed = true; });
    Step(1.25f);
    // An endless tween has no final value, so Complete uses the end of the loop in progress: at
    // 1.25 s that is the second loop, running from 1 to 2.
    tween.Complete();
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(value, 2.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, CompleteBeforeStartSkipsTheDelay)
{
    Tween tween = FloatTo(4.0f, 1.0f).SetDelay(10.0f);
    Record(tween, "t");
    // No step has run and ten seconds of delay remain, so Complete itself has to read the start
    // value and send the start callback before it finishes.
    tween.Complete();
    EXPECT_FLOAT_EQ(value, 4.0f);
    EXPECT_EQ(events.front(), "t:start");
}

TEST_F(TweenTest, PauseRewindAndRestart)
{
    Tween tween = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    // 0.5 s goes to the delay and 0.25 s is played. The paused step below adds nothing to that.
    Step(0.75f);
    tween.Pause();
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FALSE(tween.IsPlaying());

    tween.Play();
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);

    // Rewind writes the start value at once and leaves the tween paused, so the step after it has
    // no effect until Restart.
    tween.Rewind();
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FALSE(tween.IsPlaying());
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.0f);

    tween.Restart(false); // no delay this time
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);

    tween.Restart(); // waits the delay again
    // This step uses up the delay exactly, leaving no time to play; the next 0.25 s is the first
    // to move the value.
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenTest, KeptTweenCanRestartAfterCompleting)
{
    Tween tween = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
    // Without auto-kill, a completed tween stays in the manager: active and complete, but no
    // longer playing.
    Step(1.0f);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsPlaying());
    bool finished = false;
    // The tween has already finished, so the listener is called during this call, with true, and
    // does not wait for another completion.
    EXPECT_TRUE(tween.AddFinishedListener([&](bool completed) { finished = completed; }));
    EXPECT_TRUE(finished);

    tween.Restart();
    EXPECT_FLOAT_EQ(value, 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, EachUpdatePassMovesOnlyItsOwnTweens)
{
    float normal = 0.0f, fixed = 0.0f, late = 0.0f, manual = 0.0f, realTime = 0.0f, fixedRealTime = 0.0f;
    auto make = [&](float& target, TweenUpdateType type, bool independent)
    {
        // Going to 10 in 10 s linearly makes each target equal the seconds its tween has received,
        // so the results below read directly as clock time.
        tweens.To([&target] { return target; }, [&target](float v) { target = v; }, 10.0f, 10.0f)
            .SetEase(Ease::Linear)
            .SetUpdate(type, independent);
    };
    make(normal, TweenUpdateType::Normal, false);
    make(fixed, TweenUpdateType::Fixed, false);
    make(late, TweenUpdateType::Late, false);
    make(manual, TweenUpdateType::Manual, false);
    make(realTime, TweenUpdateType::Normal, true);
    make(fixedRealTime, TweenUpdateType::Fixed, true);

    // One frame of 0.1 s real time at time scale 0.5, with two physics steps of 0.02 s.
    const float timeScale = 0.5f;
    // Each physics step is 0.02 s of game time and 0.02 / 0.5 = 0.04 s of real time. After two,
    // the scaled tween shows 0.04 and the independent one 0.08.
    tweens.Update(TweenUpdateType::Fixed, 0.02f, 0.02f / timeScale);
    tweens.Update(TweenUpdateType::Fixed, 0.02f, 0.02f / timeScale);
    // The frame is 0.1 * 0.5 = 0.05 s scaled and 0.1 s real; the `independent` flag decides which
    // of the two deltas a tween uses.
    tweens.Update(TweenUpdateType::Normal, 0.1f * timeScale, 0.1f);
    tweens.Update(TweenUpdateType::Late, 0.1f * timeScale, 0.1f);

    EXPECT_NEAR(fixed, 0.04f, 1e-6f);
    EXPECT_NEAR(fixedRealTime, 0.08f, 1e-6f);
    EXPECT_NEAR(normal, 0.05f, 1e-6f);
    EXPECT_NEAR(realTime, 0.1f, 1e-6f);
    EXPECT_NEAR(late, 0.05f, 1e-6f);
    EXPECT_FLOAT_EQ(manual, 0.0f);

    tweens.Update(TweenUpdateType::Manual, 0.3f, 0.3f);
    EXPECT_NEAR(manual, 0.3f, 1e-6f);
}

TEST_F(TweenTest, ExpiredLinkKillsTheTweenEvenWhilePaused)
{
    auto owner = std::make_shared<int>(1);
    Tween running = FloatTo(1.0f, 1.0f).SetLink(owner);
    bool killed = false;
    running.OnKill([&] { killed = true; });
    float other = 0.0f;
    Tween paused = tweens.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetLink(owner);
    paused.Pause();

    Step(0.25f);
    float before = value;
    // Dropping this pointer is enough to expire the link, so a link does not keep its owner alive.
    // The next pass kills the tween before it writes, which is why `value` stays at `before`.
    owner.reset();
    Step(0.25f);

    EXPECT_TRUE(killed);
    EXPECT_FLOAT_EQ(value, before);
    EXPECT_FALSE(running.IsActive());
    EXPECT_FALSE(paused.IsActive());
}

TEST_F(TweenTest, KillByTargetTouchesOnlyThatTarget)
{
    // Only the addresses matter: they are keys for finding tweens, and these ints are never
    // animated.
    int a = 0, b = 0;
    FloatTo(1.0f, 1.0f).SetTarget(&a);
    FloatTo(1.0f, 1.0f).SetTarget(&a);
    Tween other = FloatTo(1.0f, 1.0f).SetTarget(&b);

    EXPECT_TRUE(tweens.IsTweening(&a));
    // Kill returns how many tweens it ended, and both queries below reflect that at once, without
    // an update pass in between.
    EXPECT_EQ(tweens.Kill(&a), 2);
    EXPECT_FALSE(tweens.IsTweening(&a));
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 1);
    EXPECT_EQ(tweens.KillAll(), 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, TweensMadeInACallbackStartInTheNextPass)
{
    float second = 0.0f;
    Tween made;
    FloatTo(1.0f, 1.0f)
        .OnStart(
            [&] {
                // Created in the middle of a pass, this tween receives none of that pass's 0.5 s.
                // Its first time comes with the second step, giving 0.5 and not 1.
                made =
                    tweens.To([&] { return second; }, [&](float v) { second = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
            });
    Step(0.5f);
    EXPECT_TRUE(made.IsActive());
    EXPECT_FLOAT_EQ(second, 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(second, 0.5f);
}

TEST_F(TweenTest, KillingFromCallbacksDuringUpdateIsSafe)
{
    float later = 0.0f;
    Tween victim;
    Tween self;
    bool selfCompleted = false;
    // The first tween kills one further down the list, then itself.
    self = FloatTo(1.0f, 1.0f)
               .OnUpdate(
                   [&]
                   {
                       victim.Kill();
                       self.Kill();
                   })
               .OnComplete([&] { selfCompleted = true; });
    victim = tweens.To([&] { return later; }, [&](float v) { later = v; }, 1.0f, 1.0f);

    Step(0.5f);
    // A second pass would bring both tweens to 1 s, so it shows that the kills held and that
    // neither wrote or completed afterwards.
    Step(0.5f);

    EXPECT_FLOAT_EQ(later, 0.0f);
    EXPECT_FALSE(selfCompleted);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, KillAllFromACallbackWhileMakingNewTweens)
{
    int made = 0;
    FloatTo(1.0f, 1.0f)
        .OnUpdate(
            [&]
            {
                // Ends the tween whose callback is running as well as the one after it. The
                // delayed call is made after this, so KillAll does not reach it.
                tweens.KillAll();
                tweens.DelayedCall(0.1f, [&] { ++made; });
            });
    FloatTo(1.0f, 1.0f);
    Step(0.05f);
    EXPECT_EQ(tweens.ActiveCount(), 1); // only the delayed call made last
    Step(0.1f);
    EXPECT_EQ(made, 1);
}

TEST_F(TweenTest, CompletingItselfFromItsOwnUpdateRunsAfterTheUpdate)
{
    Tween tween = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear);
    int completes = 0;
    // Completing can send one more update, as the "complete" case in the kill test records, which
    // would call Complete again from inside itself. The count of 1 demands that the tween still
    // finishes only once.
    tween.OnUpdate([&] { tween.Complete(); }).OnComplete([&] { ++completes; });
    Step(0.25f);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, HandleOfADeadTweenDoesNothing)
{
    Tween tween = FloatTo(1.0f, 1.0f);
    int kills = 0;
    tween.OnKill([&] { ++kills; });
    tween.Kill();
    Step(0.5f);

    tween.Kill();
    tween.Complete();
    tween.Restart();
    // Option setters on a dead handle must still return something to chain on, and the callback
    // given here must never run.
    tween.SetEase(Ease::Linear).SetDelay(1.0f).OnComplete([] { FAIL(); });
    Step(1.0f);

    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.0f);
    EXPECT_FALSE(tween.AddFinishedListener([](bool) {}));
    // The tween was killed before its first step, so its setter never ran and Complete and Restart
    // on the dead handle must not write either.
    EXPECT_FLOAT_EQ(value, 0.0f);

    Tween empty;
    empty.Kill();
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTest, HandlesOutliveTheirManager)
{
    Tween tween;
    {
        TweenManager local;
        tween = local.To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
        // Leaves the tween half played, so it is still alive when the manager is destroyed at the
        // end of this block.
        local.Update(TweenUpdateType::Normal, 0.5f, 0.5f);
    }
    EXPECT_FALSE(tween.IsActive());
    // The handle must notice that its manager is gone and do nothing, without reaching into the
    // destroyed object.
    tween.Complete();
    tween.Kill();
}

TEST_F(TweenTest, DelayedCallUsesRealTimeUnlessAskedOtherwise)
{
    int realCalls = 0;
    int gameCalls = 0;
    tweens.DelayedCall(1.0f, [&] { ++realCalls; });
    tweens.DelayedCall(
        1.0f, [&] { ++gameCalls; }, false);

    // Paused game: scaled time stands still.
    for (int i = 0; i < 10; ++i)
        tweens.Update(TweenUpdateType::Normal, 0.0f, 0.1f);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(gameCalls, 0);

    // Supplies the 1 s of game time the second call waits for. The first call fired once and was
    // removed, so the real time in these steps does not repeat it.
    Step(0.5f, 2);
    EXPECT_EQ(gameCalls, 1);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, RefusedOptionsAfterStartAreReported)
{
    LogCapture log;
    Tween tween = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.5f);
    // Both options are refused and logged, and the old settings stay: the tween still ends at 1 s
    // in total. Had they been accepted, it would still be active after the last step.
    tween.SetDelay(3.0f).SetLoops(3);
    EXPECT_TRUE(log.Contains("[Tween] delay cannot change once the tween has started"));
    EXPECT_TRUE(log.Contains("[Tween] loops cannot change once the tween has started"));
    Step(0.5f);
    EXPECT_FALSE(tween.IsActive());
}
