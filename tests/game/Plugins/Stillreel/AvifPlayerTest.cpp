/*
 * Plays short AVIF sequences through the player component in a real runtime and checks which image
 * is current, what reaches the texture and what is logged. The fixture copies the sequences to a
 * temporary content folder and spawns players from a small scene document. Time comes from a
 * manual clock, so each frame moves the game on by an exact amount once the decode workers have
 * had real time to finish. Spawned players are remembered for that wait, so a test that destroys
 * one must clear the list before its next frame.
 */
#include "Plugins/Stillreel/Scripts/AvifPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/assets/Texture2D.h"
#include "engine/runtime/ContentDirectory.h"
#include "engine/serialization/SceneSerializer.h"

#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

using namespace Engine;
using Stillreel::AvifPlayer;

namespace
{

// A content folder of its own, holding the sequences under StreamingAssets: "seq11.avif" (11 images of 16x16
// at 10 per second, image i coloured (24 i, 255 - 24 i, 128)), "one.avif" (one image) and "truncated.avif".
class AvifContent
{
public:
    AvifContent()
    {
        const std::filesystem::path data = std::filesystem::path(BuiltInContentDirectory()) / ".." / "tests" / "game" /
                                           "Plugins" / "Stillreel" / "data";
        // Has to come first: copy_file does not create missing parent folders and throws when the
        // copy fails.
        std::filesystem::create_directories(Folder.Path / "StreamingAssets");
        for (const char* name : {"seq11.avif", "one.avif", "truncated.avif"})
            std::filesystem::copy_file(data / name, Folder.Path / "StreamingAssets" / name);
    }
    TestSupport::TempDataFolder Folder;
};

class AvifPlayerTest : public ::testing::Test
{
protected:
    // Options() reads _content and _data, and the runtime keeps time by _clock, so all three must
    // be declared before _runtime.
    AvifPlayerTest() : _runtime(Options(), &_clock) {}

    RuntimeOptions Options()
    {
        RuntimeOptions options = TestSupport::TestRuntimeOptions(_data);
        options.ContentDirectory = _content.Folder.Path.string();
        return options;
    }

    AvifPlayer* Spawn(const std::string& path, bool loop = false, bool playOnStart = true)
    {
        return SpawnWith({{"type", "AvifPlayer"},
                          {"loadFromStreamingAssets", true},
                          {"streamingAssetsPath", path},
                          {"loopPlayback", loop},
                          {"playOnStart", playOnStart}});
    }

    // Builds a one-object scene around the given component data. The batch is opened before the
    // object is instantiated and closed with the new roots, and the player is recorded so that
    // Frame waits for its workers.
    AvifPlayer* SpawnWith(const nlohmann::json& player)
    {
        // nlohmann::json turns a list of string-keyed pairs into an object and other lists into an
        // array; the extra braces make "objects" an array of one.
        const nlohmann::json document = {{"objects", {{{"id", 1}, {"name", "Billboard"}, {"components", {player}}}}}};
        _runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(document, "avif.json", _runtime.Scenes().PersistentScene(), nullptr,
                                                  _runtime.Assets());
        _runtime.Behaviours().EndBatch(roots);
        _players.push_back(roots.front()->GetComponent<AvifPlayer>());
        return _players.back();
    }

    // One frame of game time; the workers' decodes of the frame before are let finish first, as the real
    // time between two frames would.
    void Frame(float seconds)
    {
        // The wait is bounded at 4000 sleeps of 500 microseconds, about two seconds or more; after
        // that the frame runs even if a worker is still busy.
        for (int wait = 0; wait < 4000; ++wait)
        {
            bool idle = true;
            for (AvifPlayer* player : _players)
                idle = idle && player->WorkersIdle();
            if (idle)
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // The clock moves by the same amount the loop is given, so both agree on the time of the
        // frame.
        _clock.Advance(seconds);
        _runtime.Loop().RunFrame(seconds);
    }
    // Runs frames of `seconds` until `player` is initialised (the streamed read is on a job).
    bool Load(AvifPlayer& player, float seconds = 1.0f / 60.0f)
    {
        // Gives up after 600 frames and returns false, so a file that never opens fails the
        // caller's assertion instead of hanging the test.
        for (int i = 0; i < 600 && !player.IsInitialized(); ++i)
            Frame(seconds);
        return player.IsInitialized();
    }
    // The red of the texture's first pixel: 24 times the index of the image shown.
    int ShownRed(const AvifPlayer& player) const { return player.OutputTexture()->RawData()[0]; }

    // Destroyed players are left out of the waits by the test that destroys them.
    std::vector<AvifPlayer*> _players;
    AvifContent _content;
    TestSupport::TempDataFolder _data;
    ManualClock _clock;
    // Declared last so that it is destroyed first, while the clock and both temporary folders
    // still exist.
    Runtime _runtime;
};

} // namespace

TEST_F(AvifPlayerTest, TheFrameIndexFollowsGameTimeAtThirtyAndSixtyFramesPerSecond)
{
    for (const float frame : {1.0f / 30.0f, 1.0f / 60.0f})
    {
        AvifPlayer* player = Spawn("seq11.avif");
        ASSERT_TRUE(Load(*player, frame));
        EXPECT_EQ(player->ImageCount(), 11);
        // 11 images at 10 per second last 1.1 s; the rate expected here is the 10 steps between
        // images over that time, about 9.09 per second.
        EXPECT_NEAR(player->Fps(), 10.0f / 1.1f, 0.01f);
        const float tickStep = 1.0f / player->Fps();
        float played = 0.0f;
        // One step lasts about 0.11 s, so 0.9 s reaches index 8, short of the last index 10, and
        // the end of the sequence plays no part.
        for (int i = 0; played < 0.9f; ++i)
        {
            Frame(frame);
            played += frame;
            const int expected = static_cast<int>(played / tickStep);
            EXPECT_NEAR(player->CurrentFrame(), expected, 1) << "at " << played << " s, " << 1.0f / frame << " fps";
        }
        // The image last decoded is on the texture.
        Frame(frame);
        // Neighbouring images differ by 24 in red, so a tolerance of 10 absorbs coding loss
        // without accepting the wrong image.
        EXPECT_NEAR(ShownRed(*player), 24 * player->CurrentFrame(), 10);
        Object::Destroy(&player->GetGameObject());
        // Must happen before the next frame, which would otherwise call WorkersIdle on the
        // destroyed player.
        _players.clear();
        Frame(frame);
    }
}

TEST_F(AvifPlayerTest, LoopingStartsAgainAtImageOneWhileWithoutItTheLastImageStays)
{
    AvifPlayer* looping = Spawn("seq11.avif", true);
    AvifPlayer* once = Spawn("seq11.avif", false);
    ASSERT_TRUE(Load(*looping));
    ASSERT_TRUE(Load(*once));
    int highest = 0;
    bool wrapped = false;
    // Three seconds of game time, more than two full passes of the 1.1 s sequence.
    for (int i = 0; i < 60 * 3; ++i)
    {
        Frame(1.0f / 60.0f);
        highest = std::max(highest, looping->CurrentFrame());
        // Index 1 is also passed on the way up, so it counts as a wrap only once index 10 has been
        // seen.
        wrapped = wrapped || (highest >= 10 && looping->CurrentFrame() == 1);
    }
    EXPECT_TRUE(wrapped) << "highest index " << highest;
    EXPECT_GT(once->CurrentFrame(), 11) << "decodes go on past the end";
    EXPECT_NEAR(ShownRed(*once), 240, 10) << "the last image stays";
    // Image 0 is not counted, and indices past the end add nothing although CurrentFrame keeps
    // rising.
    EXPECT_EQ(once->FramesShown(), 10) << "images 1 to 10";
}

TEST_F(AvifPlayerTest, PausedPlayersAndSingleImagesDecodeNothing)
{
    AvifPlayer* paused = Spawn("seq11.avif", false, false);
    AvifPlayer* still = Spawn("one.avif");
    ASSERT_TRUE(Load(*paused));
    ASSERT_TRUE(Load(*still));
    for (int i = 0; i < 60; ++i)
        Frame(1.0f / 60.0f);
    EXPECT_EQ(paused->CurrentFrame(), 0);
    // A single image has no step between images, so its rate is 0 and must not be used as a
    // divisor.
    EXPECT_EQ(still->Fps(), 0.0f);
    EXPECT_EQ(still->CurrentFrame(), 0);
    // Ticks gathered while paused: the first step comes at the next end of frame.
    paused->Play();
    // A second of frames has gone by, yet one frame after Play the index is 1 and not about 9: the
    // backlog is not caught up in one go.
    Frame(1.0f / 60.0f);
    EXPECT_EQ(paused->CurrentFrame(), 1);
    // The index is back at 0 straight away, with no frame run in between.
    paused->SetCurrentTime(0.0f);
    EXPECT_EQ(paused->CurrentFrame(), 0);
}

TEST_F(AvifPlayerTest, BadFilesAndPathsAreLoggedAndNeverPlay)
{
    struct Case
    {
        const char* path;
        const char* logged;
    };
    const Case cases[] = {
        {"truncated.avif", "[AvifPlayer][truncated.avif] Failed to parse image: "},
        {"missing.avif", "[AvifPlayer][missing.avif] Cannot read the streamed file."},
        {"../seq11.avif", "[AvifPlayer][../seq11.avif] The streamed file's path must name a file inside"},
    };
    for (const Case& c : cases)
    {
        // A fresh capture for each case, made before the spawn, keeps one case's messages from
        // satisfying another.
        LogCapture log;
        AvifPlayer* player = Spawn(c.path);
        // A fixed 30 frames replaces Load, which would run all 600 for a player that never
        // initialises.
        for (int i = 0; i < 30; ++i)
            Frame(1.0f / 60.0f);
        EXPECT_FALSE(player->IsInitialized()) << c.path;
        EXPECT_TRUE(log.Contains(c.logged)) << c.path;
    }
}

TEST_F(AvifPlayerTest, APlayerDestroyedBeforeItsFileArrivesNeverInitialises)
{
    LogCapture log;
    AvifPlayer* player = Spawn("seq11.avif");
    // No frame has run since the spawn, so the player goes away before it could take the file's
    // contents.
    Object::Destroy(&player->GetGameObject());
    _players.clear();
    for (int i = 0; i < 30; ++i)
        Frame(1.0f / 60.0f);
    // Neither an error nor any other tagged line may appear for the abandoned read.
    EXPECT_EQ(log.Count("[AvifPlayer]"), 0);
}

TEST_F(AvifPlayerTest, ASharedTextureOfTheWrongSizeIsReplacedAndAFittingOneIsDecodedInto)
{
    LogCapture log;
    auto wrong = std::make_shared<Texture2D>(8, 8);
    auto fitting = std::make_shared<Texture2D>(16, 16);
    AvifPlayer* a = Spawn("seq11.avif");
    AvifPlayer* b = Spawn("seq11.avif");
    // Both textures are handed over before the first frame, so they are in place when the file is
    // opened. The images are 16x16: the 8x8 texture is turned down with a log line, yet that
    // player still initialises with another texture.
    a->SetSharedTexture(wrong);
    b->SetSharedTexture(fitting);
    ASSERT_TRUE(Load(*a));
    ASSERT_TRUE(Load(*b));
    EXPECT_NE(a->OutputTexture(), wrong);
    EXPECT_TRUE(log.Contains("Provided shared texture resolution must be equal to video resolution."));
    EXPECT_EQ(b->OutputTexture(), fitting);
}

TEST_F(AvifPlayerTest, AContentAssetIsOpenedAtOnce)
{
    // The asset is named without its extension, and playOnStart is left out, which is why the
    // player is expected not to be playing below.
    AvifPlayer* player = SpawnWith({{"type", "AvifPlayer"}, {"avifMediaAsset", "StreamingAssets/seq11"}});
    EXPECT_TRUE(player->IsInitialized()) << "no read to wait for";
    EXPECT_EQ(player->ImageCount(), 11);
    EXPECT_FALSE(player->IsPlaying());
}
