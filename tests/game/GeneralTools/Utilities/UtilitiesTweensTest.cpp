/*
 * Steps tween helpers frame by frame and checks the values they leave on small fake components and
 * transforms, and the messages they log. A test creates its targets in the persistent scene,
 * starts a tween, then moves time on with Frame, Frames or Advance before reading the target.
 * Typewriter callbacks go through Record into a list, so order, indices and repeats can be
 * compared exactly. Many frame counts run slightly past the nominal duration, so that rounding in
 * the summed steps cannot leave a tween unfinished.
 */
#include "GeneralTools/Utilities/UtilitiesTweens.h"

#include "support/RuntimeFixture.h"

#include "engine/core/Log.h"

#include <utility>

using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;
namespace Utilities = VLM::Utilities;

namespace
{
// Stand-ins with the members the UI helpers use; the label lays out one character per byte.
class FakeLabel final : public Engine::Component
{
public:
    // Stores the text only; the character count and GetCharacter keep reporting the old layout
    // until ForceMeshUpdate runs.
    void SetText(std::string text) { _text = std::move(text); }
    int GetMaxVisibleCharacters() const { return _maxVisible; }
    void SetMaxVisibleCharacters(int count)
    {
        _maxVisible = count;
        ++Writes;
    }
    void ForceMeshUpdate() { _laidOut.assign(_text.begin(), _text.end()); }
    int GetCharacterCount() const { return static_cast<int>(_laidOut.size()); }
    // at() throws for an index outside the laid-out text, so a helper that reads past the end
    // fails the test instead of reading stray memory.
    char32_t GetCharacter(int index) const { return _laidOut.at(static_cast<size_t>(index)); }

    int Writes = 0;

private:
    std::string _text;
    std::u32string _laidOut;
    // Starts far above any text length used here, so a count of 0 or of the exact text length
    // proves that the tween wrote it.
    int _maxVisible = 99999;
};

class FakeRect final : public Engine::Component
{
public:
    Vector2 GetAnchoredPosition() const { return Position; }
    void SetAnchoredPosition(Vector2 position) { Position = position; }
    Vector2 Position{0.0f};
};

class FakeGraphic final : public Engine::Component
{
public:
    Color GetColor() const { return Tint; }
    void SetColor(Color color) { Tint = color; }
    Color Tint{1.0f, 1.0f, 1.0f, 1.0f};
};

class FakeGroup final : public Engine::Component
{
public:
    float GetAlpha() const { return Alpha; }
    void SetAlpha(float alpha) { Alpha = alpha; }
    float Alpha = 1.0f;
};

class UtilitiesTweensTest : public TestSupport::RuntimeFixture
{
protected:
    template <typename T> T& Add(const char* name = "Widget")
    {
        return *PersistentScene().CreateGameObject(name).AddComponent<T>();
    }
    Transform& MakeTransform(const char* name = "Body")
    {
        return PersistentScene().CreateGameObject(name).GetTransform();
    }
    // Frames of at most 0.1 s adding up to `seconds` (a single frame is capped at the maximum delta time).
    void Advance(float seconds)
    {
        // Advance(0.25f) gives frames of 0.1, 0.1 and 0.05 s. The small threshold stops a rounding
        // remainder from adding one more tiny frame; zero or negative input runs no frame.
        while (seconds > 1e-6f)
        {
            float step = std::min(seconds, 0.1f);
            Frame(step);
            seconds -= step;
        }
    }

    using Letters = std::vector<std::pair<char32_t, int>>;
    std::function<void(char32_t, int)> Record(Letters& letters)
    {
        // The list is captured by reference, so it must outlive any tween that can still call
        // back.
        return [&letters](char32_t c, int i) { letters.emplace_back(c, i); };
    }
};

float RotationError(const Engine::Quaternion& actual, const Vector3& expectedEuler)
{
    // Compares rotations by the angle between them, because different Euler triples can describe
    // the same orientation.
    return Engine::Angle(actual, Engine::Euler(expectedEuler));
}
} // namespace

TEST_F(UtilitiesTweensTest, TypewriterReportsEachLetterOnceInOrderAndSkipsWhiteSpace)
{
    FakeLabel& label = Add<FakeLabel>();
    Letters letters;
    Engine::Tween tween = Utilities::DOTypewriter(&label, "a b\nc", 0.5f, true, Record(letters));
    // Read before any frame has run: creating the tween is enough to hide the text.
    EXPECT_EQ(0, label.GetMaxVisibleCharacters());
    Frames(3, 0.1f);
    // 0.3 s of the 0.5 s have passed, so the three letters must not all be out yet.
    EXPECT_LT(letters.size(), 3u);
    Frames(3, 0.1f);
    EXPECT_FALSE(tween.IsActive());
    // White space is skipped in the callbacks but still counts as visible characters: "a b\nc" has
    // five, and the reported indices 0, 2 and 4 are positions in the full text.
    EXPECT_EQ(5, label.GetMaxVisibleCharacters());
    EXPECT_EQ((Letters{{U'a', 0}, {U'b', 2}, {U'c', 4}}), letters);

    // Keeping white space reports every index.
    Letters all;
    Utilities::DOTypewriter(&label, "x y", 0.2f, false, Record(all));
    Frames(3, 0.1f);
    EXPECT_EQ((Letters{{U'x', 0}, {U' ', 1}, {U'y', 2}}), all);
}

// One 0.1 s frame covers the whole 0.01 s tween, so the visible count jumps from 0 to 4 at once.
// The callback must still run for the letters in between, in order.
TEST_F(UtilitiesTweensTest, TypewriterFasterThanTheFramesReportsSeveralLettersAtOnce)
{
    FakeLabel& label = Add<FakeLabel>();
    Letters letters;
    Utilities::DOTypewriter(&label, "abcd", 0.01f, true, Record(letters));
    Frame(0.1f);
    EXPECT_EQ((Letters{{U'a', 0}, {U'b', 1}, {U'c', 2}, {U'd', 3}}), letters);
}

TEST_F(UtilitiesTweensTest, TypewriterOfAnEmptyTextNeverCallsBack)
{
    FakeLabel& label = Add<FakeLabel>();
    Letters letters;
    Engine::Tween tween = Utilities::DOTypewriter(&label, "", 0.2f, true, Record(letters));
    Frames(3, 0.1f);
    EXPECT_TRUE(letters.empty());
    EXPECT_FALSE(tween.IsActive());
    // The count must be 0 rather than the label's large starting value, so the tween writes it
    // even when there is nothing to reveal.
    EXPECT_EQ(0, label.GetMaxVisibleCharacters());
}

TEST_F(UtilitiesTweensTest, TypewriterRewoundReportsTheLettersAgain)
{
    FakeLabel& label = Add<FakeLabel>();
    Letters letters;
    Engine::Tween tween = Utilities::DOTypewriter(&label, "abcd", 0.4f, true, Record(letters));
    Frames(2, 0.1f);
    // How many letters are out after 0.2 s is left open; the later checks are relative to this
    // count and need only that it is above zero.
    size_t before = letters.size();
    ASSERT_GT(before, 0u);
    tween.Rewind();
    EXPECT_EQ(0, label.GetMaxVisibleCharacters());
    // Going back to the start reports nothing by itself; letters are reported again only once the
    // tween plays forward.
    EXPECT_EQ(before, letters.size());
    tween.Play();
    Frames(5, 0.1f);
    // The second pass adds the four letters again from index 0, so the list holds the partial
    // first pass followed by a complete one.
    ASSERT_EQ(before + 4, letters.size());
    EXPECT_EQ((std::pair<char32_t, int>{U'a', 0}), letters[before]);
    EXPECT_EQ((std::pair<char32_t, int>{U'd', 3}), letters.back());
}

TEST_F(UtilitiesTweensTest, TypewriterWhilePausedRunsOnUnscaledTime)
{
    FakeLabel& paused = Add<FakeLabel>("Paused");
    FakeLabel& running = Add<FakeLabel>("Running");
    // At this scale 0.3 s of real time is only 0.00003 s of scaled time, far too little to reveal
    // a letter in a 0.2 s tween. The label that finishes must therefore run on real time.
    Runtime.GetTime().SetTimeScale(0.0001f);
    Utilities::DOTypewriter(&paused, "abc", 0.2f);
    Utilities::DOTypewriter(&running, "abc", 0.2f, true, nullptr, true);
    Frames(3, 0.1f);
    EXPECT_EQ(0, paused.GetMaxVisibleCharacters());
    EXPECT_EQ(3, running.GetMaxVisibleCharacters());
}

TEST_F(UtilitiesTweensTest, TypewriterWithoutALabelOrAfterItIsGone)
{
    Engine::LogCapture log;
    // The label type is spelled out because it cannot be deduced from nullptr. The result is an
    // inactive tween plus a log message, not a crash.
    EXPECT_FALSE(Utilities::DOTypewriter<FakeLabel>(nullptr, "abc", 1.0f).IsActive());
    EXPECT_TRUE(log.Contains("[Utilities] DOTypewriter needs a target label"));

    FakeLabel& label = Add<FakeLabel>();
    Engine::Tween tween = Utilities::DOTypewriter(&label, "abc", 1.0f);
    Frame(0.1f);
    Engine::Object::Destroy(&label.GetGameObject());
    Frames(3, 0.1f);
    // Only 0.4 s of the 1 s tween have passed, so it is inactive because its label was destroyed,
    // not because it finished.
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(UtilitiesTweensTest, MoveUIStopsAtTheEndPointsUnderAnOvershootingEase)
{
    FakeRect& rect = Add<FakeRect>();
    rect.Position = {10, 0};
    // OutBack normally runs past its target before settling, so without a limit x would exceed 20
    // on the way.
    Utilities::DOMoveUI(rect, {20, 5}, 0.5f).SetEase(Engine::Ease::OutBack);
    float furthest = 0.0f;
    for (int i = 0; i < 6; ++i)
    {
        Frame(0.1f);
        // Keeps the largest x seen after any frame, since the final position alone would not
        // reveal an overshoot in the middle.
        furthest = std::max(furthest, rect.Position.x);
    }
    EXPECT_EQ(Vector2(20, 5), rect.Position);
    EXPECT_LE(furthest, 20.0f);
}

TEST_F(UtilitiesTweensTest, LoopedPulseDipsSettlesRestsAndRepeats)
{
    Transform& body = MakeTransform();
    Engine::Sequence pulse = Utilities::DOLoopedPulse(body);
    const float d = 1.95f * 0.33f * 0.5f; // 0.32175 s down, then 1.5 s back, then a rest of d
    Frame(d);
    EXPECT_NEAR(0.925f, body.GetLocalScale().x, 1e-3f);
    // The 1.5 s way back is cut into 0.3 s frames, because a longer single frame would be capped
    // and the timeline would fall behind.
    Frame(1.5f / 5);
    EXPECT_GT(body.GetLocalScale().x, 0.925f);
    Frames(4, 1.5f / 5);
    EXPECT_NEAR(1.0f, body.GetLocalScale().x, 1e-3f);
    // One pulse per loop; the rest runs on another clock, outside the pulse's timeline.
    EXPECT_NEAR(d + 1.5f, pulse.Duration(false), 1e-4f);
    // This frame uses up the rest, so the next one lands half way into the second dip.
    Frame(d);
    Frame(d * 0.5f);
    EXPECT_LT(body.GetLocalScale().x, 1.0f);
    Frames(60, 0.25f);
    // 15 s hold about seven cycles of 2.1435 s (0.32175 down, 1.5 back, 0.32175 rest), so the loop
    // does not end by itself.
    EXPECT_TRUE(pulse.IsActive());
    // The pulse is registered under the transform, so killing by that target finds exactly one
    // tween.
    EXPECT_EQ(1, Runtime.Tweens().Kill(&body));
}

TEST_F(UtilitiesTweensTest, LoopedPulseFollowsTheTimeScaleButItsRestDoesNot)
{
    const float d = 1.95f * 0.33f * 0.5f;
    Transform& body = MakeTransform();
    Engine::Sequence pulse = Utilities::DOLoopedPulse(body);
    Runtime.GetTime().SetTimeScale(0.5f);
    // At half speed the pulse takes twice as long in real time...
    Frame(d);
    // Half the dip time has passed in scaled time, so half of the 0.075 depth is reached: 1 -
    // 0.0375 = 0.9625.
    EXPECT_NEAR(0.9625f, body.GetLocalScale().x, 1e-3f);
    Frame(d);
    // Ten frames of 0.3 s are 3 s of real time, which at half speed is the 1.5 s way back.
    Frames(10, 0.3f);
    // While resting, the sequence reports itself complete although it will play again, so
    // IsComplete does not mean the loop is over.
    ASSERT_TRUE(pulse.IsComplete());
    EXPECT_NEAR(1.0f, body.GetLocalScale().x, 1e-3f);
    // ...while the rest lasts d of real time, and the next pulse begins right after it.
    Frame(d * 0.5f);
    EXPECT_TRUE(pulse.IsComplete()) << "still resting";
    Frame(d * 0.5f);
    EXPECT_TRUE(pulse.IsPlaying());
    Frame(0.05f);
    EXPECT_LT(body.GetLocalScale().x, 1.0f);

    // Stopped time holds the pulse, not the rest.
    Runtime.GetTime().SetTimeScale(1.0f);
    Transform& paused = MakeTransform("Paused");
    Engine::Sequence pausedPulse = Utilities::DOLoopedPulse(paused);
    Frame(d);
    Frames(5, 0.3f);
    ASSERT_TRUE(pausedPulse.IsComplete());
    // Time is stopped during the rest. The rest still ends after d of real time and restarts the
    // pulse, whose own elapsed time then stays at 0.
    Runtime.GetTime().SetTimeScale(0.0f);
    Frame(d);
    EXPECT_TRUE(pausedPulse.IsPlaying());
    Frames(3, 0.1f);
    EXPECT_FLOAT_EQ(0.0f, pausedPulse.Elapsed());

    Engine::Object::Destroy(&body.GetGameObject());
    Engine::Object::Destroy(&paused.GetGameObject());
    Frames(2, 0.1f);
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_EQ(0, Runtime.Tweens().ActiveCount()) << "each rest goes with its pulse";
}

TEST_F(UtilitiesTweensTest, ZTrembleRocksAboutZAndSettlesBack)
{
    Transform& body = MakeTransform();
    // Non-zero x and y angles show that the tremble leaves them alone: only z moves, from 30 to
    // 10, then to 50 and back to 30.
    body.SetLocalEulerAngles({10, 20, 30});
    Engine::Sequence tremble = Utilities::DOZTrembleRotate(body, 1.0f, 20.0f, 1);
    // One rotation: -angle over a half step, +angle over a step, back over 0.8 of a step.
    EXPECT_NEAR(2.3f, tremble.Duration(), 1e-5f);
    Advance(0.5f);
    EXPECT_LT(RotationError(body.GetLocalRotation(), {10, 20, 10}), 0.05f);
    Advance(1.0f);
    EXPECT_LT(RotationError(body.GetLocalRotation(), {10, 20, 50}), 0.05f);
    Advance(0.8f);
    EXPECT_LT(RotationError(body.GetLocalRotation(), {10, 20, 30}), 0.05f);
    EXPECT_FALSE(tremble.IsActive());

    // With default arguments the sequence lasts 6.3 steps of 0.3 s, which is 1.89 s.
    EXPECT_NEAR(0.3f * 6.3f, Utilities::DOZTrembleRotate(body).Duration(), 1e-4f);
    Engine::LogCapture log;
    EXPECT_FALSE(Utilities::DOZTrembleRotate(body, 1.0f, 20.0f, 0).IsActive());
    EXPECT_TRUE(log.Contains("[Utilities] DOZTrembleRotate"));
}

TEST_F(UtilitiesTweensTest, JumpLookAtHopsToTheEndPointFacingAwayFromIt)
{
    Transform& body = MakeTransform();
    Vector3 end(4, 1, 2);
    Engine::Sequence jump = Utilities::DOJumpLookAt(body, end, 2.0f, 2, 1.0f);
    Frame(0.1f);
    Vector3 position = body.GetPosition();
    EXPECT_GT(position.y, 0.5f);
    // In the ground plane it faces along (position - end).
    Vector3 away = Engine::Normalize(Vector3(position.x - end.x, 0, position.z - end.z));
    // Height is dropped from both directions, so the arc of the jump does not affect the
    // comparison.
    Vector3 facing = Engine::Normalize(Vector3(body.Forward().x, 0, body.Forward().z));
    EXPECT_GT(Engine::Dot(facing, away), 0.999f);
    Frames(10, 0.1f);
    EXPECT_FALSE(jump.IsActive());
    EXPECT_NEAR(end.x, body.GetPosition().x, 1e-4f);
    EXPECT_NEAR(end.y, body.GetPosition().y, 1e-4f);
    EXPECT_NEAR(end.z, body.GetPosition().z, 1e-4f);
}

TEST_F(UtilitiesTweensTest, RelativeJumpLookAtEndsAtTheStartPlusTheOffset)
{
    const Vector3 start(1, 2, 3), offset(4, 1, 2);
    Transform& relative = MakeTransform();
    relative.SetPosition(start);
    // SetRelative is applied before the first frame and turns the end point into an offset: this
    // body lands at (5, 3, 5), the absolute one at (4, 1, 2).
    Utilities::DOJumpLookAt(relative, offset, 2.0f, 2, 1.0f).SetRelative();
    Transform& absolute = MakeTransform();
    absolute.SetPosition(start);
    Utilities::DOJumpLookAt(absolute, offset, 2.0f, 2, 1.0f);
    Frame(0.1f);
    // It faces away from where it lands.
    Vector3 position = relative.GetPosition();
    Vector3 away = Engine::Normalize(Vector3(position.x - start.x - offset.x, 0, position.z - start.z - offset.z));
    Vector3 facing = Engine::Normalize(Vector3(relative.Forward().x, 0, relative.Forward().z));
    EXPECT_GT(Engine::Dot(facing, away), 0.999f);
    Advance(1.1f);
    EXPECT_LT(Engine::Distance(start + offset, relative.GetPosition()), 1e-4f);
    EXPECT_LT(Engine::Distance(offset, absolute.GetPosition()), 1e-4f);
}

TEST_F(UtilitiesTweensTest, JumpLookAtMakesAtLeastOneHop)
{
    // The whole jump runs on the default ease: halfway along its timeline is reached after 1 - sqrt(0.5) of
    // the duration. At that point two hops are between arcs and one hop is at its top.
    const float halfway = 1.0f - std::sqrt(0.5f);
    struct Case
    {
        int jumps;
        float heightHalfway;
    };
    // Counts of 0 and -4 must give the same curve as a single hop, with its top of 3 at half way.
    for (Case c : {Case{2, 0.0f}, Case{1, 3.0f}, Case{0, 3.0f}, Case{-4, 3.0f}})
    {
        Transform& body = MakeTransform();
        Utilities::DOJumpLookAt(body, {6, 0, 0}, 3.0f, c.jumps, 1.0f);
        Advance(halfway);
        EXPECT_NEAR(c.heightHalfway, body.GetPosition().y, 1e-3f) << c.jumps;
        Advance(0.8f);
        EXPECT_NEAR(0.0f, body.GetPosition().y, 1e-4f) << c.jumps;
    }
}

TEST_F(UtilitiesTweensTest, ColourAndAlphaTweensOfGraphicsAndGroups)
{
    FakeGraphic& graphic = Add<FakeGraphic>();
    Utilities::DOColorLerpUI(graphic, Color(0, 0.5f, 1, 0.5f), 0.2f);
    // The tween is registered under the graphic itself, so it can be looked up or killed by that
    // component.
    EXPECT_TRUE(Runtime.Tweens().IsTweening(&graphic));
    Frames(3, 0.1f);
    EXPECT_EQ(Color(0, 0.5f, 1, 0.5f), graphic.Tint);

    // Alpha only: a colour changed meanwhile stays.
    FakeGraphic& faded = Add<FakeGraphic>();
    Utilities::DOFadeAlphaUI(faded, 0.0f, 0.2f);
    Frame(0.1f);
    // If the fade wrote back a whole colour remembered from its start, red would return to 1 on
    // the next frame.
    faded.Tint.r = 0.25f;
    Frames(2, 0.1f);
    EXPECT_EQ(Color(0.25f, 1, 1, 0), faded.Tint);

    FakeGroup& group = Add<FakeGroup>();
    group.Alpha = 0.8f;
    Utilities::DOGroupFade(group, 0.2f, 0.4f);
    Frame(0.2f);
    EXPECT_GT(group.Alpha, 0.2f);
    EXPECT_LT(group.Alpha, 0.8f);
    Frames(3, 0.1f);
    EXPECT_FLOAT_EQ(0.2f, group.Alpha);
}

TEST_F(UtilitiesTweensTest, AlphaFadeEndsWithItsGraphicsObject)
{
    FakeGraphic& graphic = Add<FakeGraphic>();
    Engine::Tween fade = Utilities::DOFadeAlphaUI(graphic, 0.0f, 1.0f);
    Frame(0.1f);
    Engine::Object::Destroy(&graphic.GetGameObject());
    Frames(2, 0.1f);
    // The fade was to last 1 s and only 0.3 s have passed, so it ended with the object.
    EXPECT_FALSE(fade.IsActive());
}
