/*
 * Drives sequences of tweens through a TweenManager with hand-made time steps and checks both the
 * values written and the order of callbacks. The fixture owns the manager, a clock, four floats to
 * animate and a text log; tweens built by its helpers write into these through captured
 * references. A test builds its timeline first and steps afterwards, since a sequence refuses
 * changes once it has started. Nothing moves between steps unless a test calls something like
 * Complete or Rewind itself.
 */
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;

namespace
{

class SequenceTest : public ::testing::Test
{
protected:
    // The clock moves before the update, so callbacks log the time at the end of the step that
    // fired them, not their exact place on the timeline. Deltas such as 0.25 and 0.5 are exact in
    // binary, which keeps the sums and the logged text exact too.
    void Step(float delta, int times = 1)
    {
        for (int i = 0; i < times; ++i)
        {
            now += delta;
            tweens.Update(TweenUpdateType::Normal, delta, delta);
        }
    }

    // A linear tween of `target`, logging its start and completion with the time of the step that saw them.
    Tween Track(const std::string& name, float& target, float end, float duration)
    {
        // The getter and setter hold a reference to target, so it must outlive the tween; the
        // fixture's floats do.
        return tweens.To([&target] { return target; }, [&target](float v) { target = v; }, end, duration)
            .SetEase(Ease::Linear)
            .OnStart([this, name] { log.push_back(fmt::format("{} start @{}", name, now)); })
            .OnComplete([this, name] { log.push_back(fmt::format("{} done @{}", name, now)); });
    }

    std::function<void()> Mark(const std::string& name)
    {
        return [this, name] { log.push_back(fmt::format("{} @{}", name, now)); };
    }

    TweenManager tweens;
    float now = 0.0f;
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    std::vector<std::string> log;
};

} // namespace

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceTweensOnTheTimeline)
{
    // The interval moves the end from 1 to 1.5, where C begins; D and the callback are placed by
    // absolute time and leave the end alone. PrependInterval then shifts all of them, so the
    // callback at 1.25 fires at 2.25 and the length grows from 2.5 to 3.5.
    Sequence sequence = tweens.CreateSequence();
    sequence
        .Append(Track("A", a, 1.0f, 1.0f))         // 0 .. 1
        .Join(Track("B", b, 1.0f, 0.5f))           // 0 .. 0.5
        .AppendInterval(0.5f)                      // 1 .. 1.5 empty
        .Append(Track("C", c, 1.0f, 1.0f))         // 1.5 .. 2.5
        .Insert(0.25f, Track("D", d, 1.0f, 0.25f)) // 0.25 .. 0.5
        .InsertCallback(1.25f, Mark("cb"))
        .PrependInterval(1.0f) // everything one second later
        .OnComplete(Mark("sequence done"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 3.5f);

    // 14 steps of 0.25 end exactly at 3.5, so the last step has to finish C and the sequence
    // without any overshoot.
    Step(0.25f, 14);

    EXPECT_EQ(log,
              (std::vector<std::string>{"A start @1", "B start @1", "D start @1.25", "B done @1.5", "D done @1.5",
                                        "A done @2", "cb @2.25", "C start @2.5", "C done @3.5", "sequence done @3.5"}));
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(c, 1.0f);
    EXPECT_FLOAT_EQ(d, 1.0f);
}

TEST_F(SequenceTest, ValuesFollowTheTimeline)
{
    Sequence sequence = tweens.CreateSequence();
    // Both tweens drive the same float, so B's start value depends on what A left behind.
    sequence.Append(Track("A", a, 2.0f, 1.0f)).AppendInterval(1.0f).Append(Track("B", a, 0.0f, 1.0f));
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i)
    {
        Step(0.5f);
        seen.push_back(a);
    }
    // B reads its start (2) when it starts, after the interval.
    EXPECT_EQ(seen, (std::vector<float>{1.0f, 2.0f, 2.0f, 2.0f, 1.0f, 0.0f}));
}

TEST_F(SequenceTest, OneLongStepFiresEverythingInTimelineOrder)
{
    Sequence sequence = tweens.CreateSequence();
    // "first" is added last but sits at time 0, so its place in the log shows that time counts
    // before the order of the calls.
    sequence.Append(Track("A", a, 1.0f, 1.0f))
        .AppendCallback(Mark("between"))
        .Append(Track("B", a, 5.0f, 1.0f))
        .InsertCallback(0.0f, Mark("first"))
        .OnComplete(Mark("end"));
    // The step is far longer than the two-second timeline, and every entry carries the same @10,
    // so only the order of the log tells the events apart.
    Step(10.0f);
    // Children are walked in timeline order, each to its new time, so A finishes before the callback placed
    // after it at the same start.
    EXPECT_EQ(log, (std::vector<std::string>{"A start @10", "A done @10", "first @10", "between @10", "B start @10",
                                             "B done @10", "end @10"}));
    // The later tween writes last, and it started from where the first one ended.
    EXPECT_FLOAT_EQ(a, 5.0f);
}

TEST_F(SequenceTest, RestartLoopsPutTheTweensBackAndCallbacksFireEachLoop)
{
    int marks = 0;
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(Track("A", a, 1.0f, 1.0f))
        .Append(Track("B", a, 2.0f, 1.0f))
        .InsertCallback(0.0f, [&] { ++marks; })
        .SetLoops(2, LoopType::Restart);
    // One loop lasts 2 seconds, so this stops 0.5 into the second one. B had left the float at 2;
    // reading 0.5 shows that A runs from its original start of 0 again.
    Step(2.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(marks, 2);
    // Reaches 4 seconds, the end of the second and last loop, after which the sequence is no
    // longer active.
    Step(1.5f);
    EXPECT_FLOAT_EQ(a, 2.0f);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards)
{
    int stepCompletes = 0;
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(Track("A", a, 1.0f, 1.0f))
        .Append(Track("B", a, 2.0f, 1.0f))
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete([&] { ++stepCompletes; });
    // 0.5 into the way back is position 1.5 on the timeline, where B is halfway between 1 and 2.
    Step(2.5f);
    EXPECT_FLOAT_EQ(a, 1.5f);
    // 3.5 seconds in total mirrors to position 0.5, so the backward walk has crossed from B into
    // A.
    Step(1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_EQ(stepCompletes, 2);
    // Nothing "completes" again on the way back.
    EXPECT_EQ(std::count(log.begin(), log.end(), "A done @2.5"), 1);
    // The four entries are the start and completion of A and B, all from the forward loop.
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(SequenceTest, EndlessRestartSequenceKeepsPulsing)
{
    float scale = 1.0f;
    auto scaleTo = [&](float end, float duration)
    { return tweens.To([&] { return scale; }, [&](float v) { scale = v; }, end, duration).SetEase(Ease::Linear); };
    Sequence pulse = tweens.CreateSequence();
    // The trailing interval counts towards the loop: 0.5 + 0.5 + 1 = 2 seconds. A loop count of -1
    // repeats without end.
    pulse.Append(scaleTo(0.5f, 0.5f)).Append(scaleTo(1.0f, 0.5f)).AppendInterval(1.0f).SetLoops(-1);
    Step(0.25f);
    EXPECT_FLOAT_EQ(scale, 0.75f);
    // 2.25 seconds in total is one whole loop plus 0.25, so the scale is again halfway from 1 to
    // 0.5.
    Step(2.0f);
    EXPECT_FLOAT_EQ(scale, 0.75f);
    EXPECT_EQ(pulse.CompletedLoops(), 1);
    EXPECT_TRUE(pulse.IsPlaying());
}

TEST_F(SequenceTest, ATweenBelongsToOneSequenceAndMustBeFresh)
{
    LogCapture capture;
    Tween shared = Track("A", a, 1.0f, 1.0f);
    Sequence first = tweens.CreateSequence();
    Sequence second = tweens.CreateSequence();
    first.Append(shared);
    // The refused append must leave the second sequence empty, which its zero duration confirms.
    second.Append(shared);
    EXPECT_TRUE(capture.Contains("[Sequence] a tween can be nested in one sequence only"));
    EXPECT_FLOAT_EQ(second.Duration(), 0.0f);

    Tween running = Track("B", b, 1.0f, 1.0f);
    // This step starts both the loose tween and the first sequence, setting up the two different
    // refusals that follow.
    Step(0.25f);
    first.Append(running);
    EXPECT_TRUE(capture.Contains("[Sequence] a sequence cannot change once it has started"));
    // A new sequence can still be changed, so here the refusal is about the tween having started.
    tweens.CreateSequence().Append(running);
    EXPECT_TRUE(capture.Contains("[Sequence] cannot add a tween that has already started"));

    // A nested tween's life is tied to its sequence: the call is logged and refused, and the tween
    // stays active and nested.
    shared.Kill();
    EXPECT_TRUE(capture.Contains("[Tween] kill is not possible on a tween inside a sequence"));
    EXPECT_TRUE(shared.IsActive());
    EXPECT_TRUE(shared.IsNested());
}

TEST_F(SequenceTest, KillingTheSequenceKillsItsTweens)
{
    bool childKilled = false;
    Tween child = Track("A", a, 1.0f, 1.0f).OnKill([&] { childKilled = true; });
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(child).SetTarget(&a);
    Step(0.5f);
    // The target was set on the sequence alone, and the count of 1 covers the sequence without its
    // child, although the child is killed with it.
    EXPECT_EQ(tweens.Kill(&a), 1);
    EXPECT_TRUE(childKilled);
    EXPECT_FALSE(child.IsActive());
    // Further time must not move the float from where the kill left it.
    Step(1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, CompleteJumpsEveryTweenToItsEnd)
{
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(Track("A", a, 1.0f, 1.0f))
        .Append(Track("B", b, 3.0f, 1.0f))
        .AppendCallback(Mark("cb"))
        .OnComplete(Mark("end"));
    Step(0.5f);
    // The clock stands still during Complete, so all entries read @0.5. B had not started yet and
    // still goes through its start and completion, in timeline order, before the callback.
    sequence.Complete();
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 3.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"A start @0.5", "A done @0.5", "B start @0.5", "B done @0.5", "cb @0.5",
                                             "end @0.5"}));
}

TEST_F(SequenceTest, NestedSequenceAndDelaysKeepTheirPlace)
{
    Sequence inner = tweens.CreateSequence();
    // B's delay takes up room in the sequence: 1 + 0.5 + 1 = 2.5 seconds, so C starts at 2.5 in
    // the outer one. B's start is logged at 1.5, once the delay is over.
    inner.Append(Track("A", a, 1.0f, 1.0f)).Append(Track("B", b, 1.0f, 1.0f).SetDelay(0.5f));
    Sequence outer = tweens.CreateSequence();
    outer.Append(inner).Append(Track("C", c, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(outer.Duration(), 3.5f);
    Step(0.5f, 7);
    EXPECT_EQ(log, (std::vector<std::string>{"A start @0.5", "A done @1", "B start @1.5", "B done @2.5", "C start @2.5",
                                             "C done @3.5"}));
}

TEST_F(SequenceTest, KillingTheSequenceFromAChildCallbackStopsIt)
{
    Sequence sequence = tweens.CreateSequence();
    // The kill happens while the sequence is in the middle of walking its children. The
    // five-second step would otherwise run B as well, so b staying 0 shows that the walk stops at
    // once.
    sequence.Append(Track("A", a, 1.0f, 1.0f).OnComplete([&] { sequence.Kill(); })).Append(Track("B", b, 1.0f, 1.0f));
    Step(5.0f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, RewindRestoresStartValuesAndReplaysCallbacks)
{
    int marks = 0;
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(Track("A", a, 1.0f, 1.0f)).Append(Track("B", a, 3.0f, 1.0f)).InsertCallback(0.0f, [&] { ++marks; });
    sequence.SetAutoKill(false);
    // B is halfway from 1 to 3 here, so the rewind has to undo two tweens on the same float to get
    // back to 0.
    Step(1.5f);
    EXPECT_FLOAT_EQ(a, 2.0f);
    sequence.Rewind();
    EXPECT_FLOAT_EQ(a, 0.0f);
    sequence.Play();
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    // The callback at time 0 fired once before the rewind and once after it.
    EXPECT_EQ(marks, 2);
}

TEST_F(SequenceTest, ARelativeSequenceMakesEveryTweenInItRelative)
{
    a = 1.0f;
    b = 2.0f;
    Sequence inner = tweens.CreateSequence();
    inner.Append(Track("B", b, 3.0f, 1.0f));
    Sequence sequence = tweens.CreateSequence();
    // SetRelative comes after the appends, so it must reach tweens already added. The ends then
    // count as offsets: a goes from 1 to 1 + 1 = 2 and b from 2 to 2 + 3 = 5, where absolute ends
    // would give 1 and 3.
    sequence.Append(Track("A", a, 1.0f, 1.0f)).Append(inner).SetRelative();
    EXPECT_TRUE(sequence.IsRelative());
    Step(0.5f, 5);
    EXPECT_FLOAT_EQ(2.0f, a);
    EXPECT_FLOAT_EQ(5.0f, b) << "a nested sequence passes it on";
}
