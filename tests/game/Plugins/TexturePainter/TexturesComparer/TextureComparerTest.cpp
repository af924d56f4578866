// The coverage comparers against real read-backs (headless Mesa) and the engine's job workers: the general
// comparer's share of wanted pixels reached, its channel reading and its guard for a target that wants
// nothing; the actor comparer's mean difference; a refused target; a failed read-back asked again.
#include "engine/render/RenderFixture.h"

#include "Actors/Scripts/ActorTexturePainter/ActorTextureComparer.h"
#include "Plugins/TexturePainter/TexturesComparer/DefaultTextureComparer.h"

#include "engine/render/AsyncGPUReadback.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/assets/Texture2D.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

using namespace Velmora::TexturePainter;

namespace
{
// 1 000 wanted pixels make the counts of the cases read as percentages.
constexpr int Width = 50;
constexpr int Height = 40;
constexpr int Pixels = Width * Height;

class TextureComparerTest : public RenderTesting::RenderFixture
{
protected:
    // A target whose channel byte per pixel is given by `value(i)`, one or four bytes a pixel.
    std::shared_ptr<Engine::Texture2D> Target(Engine::TextureFormat format, int channelOffset,
                                              const std::function<uint8_t(int)>& value)
    {
        auto texture = std::make_shared<Engine::Texture2D>(Width, Height, format, false, "Target");
        const int bytes = Engine::BytesPerPixel(format);
        for (int i = 0; i < Pixels; ++i)
            texture->RawData()[i * bytes + std::max(channelOffset, 0)] = value(i);
        texture->Apply(false);
        return texture;
    }
    // A paint texture of the target's size holding `value(i)` in its red, uploaded through a blit.
    std::shared_ptr<Engine::RenderTexture> Paint(const std::function<uint8_t(int)>& value,
                                                 Engine::TextureFormat format = Engine::TextureFormat::R8)
    {
        auto source = std::make_shared<Engine::Texture2D>(Width, Height, Engine::TextureFormat::RGBA32, false, "Src");
        for (int i = 0; i < Pixels; ++i)
            for (int c = 0; c < 4; ++c)
                source->RawData()[i * 4 + c] = value(i);
        source->Apply(false);
        Engine::RenderTextureDescriptor descriptor;
        descriptor.Width = Width;
        descriptor.Height = Height;
        descriptor.ColorFormat = format;
        descriptor.DepthBits = 0;
        auto paint = std::make_shared<Engine::RenderTexture>(descriptor, "Paint");
        Engine::CommandBuffer commands;
        commands.Blit(source, Engine::RenderTargetIdentifier(paint));
        _renderer->ExecuteCommandBuffer(commands);
        return paint;
    }
    // Advances the comparer a frame at a time until a measurement finished; false when none did. The read-back
    // and the counting jobs finish on other threads, so on a loaded machine that takes more frames: the bound
    // only keeps a broken comparer from hanging the test.
    bool Measure(BaseTextureComparer& comparer)
    {
        const int64_t before = comparer.CompletedTests();
        for (int i = 0; i < 2000 && comparer.CompletedTests() == before; ++i)
        {
            comparer.Update();
            RunFrame();
            if (i >= 20)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return comparer.CompletedTests() > before;
    }
};

TEST_F(TextureComparerTest, TheGeneralComparerCountsWantedPixelsThePaintReaches)
{
    // Pixels 0..999 want 200; the rest want nothing (10 is "nothing" too).
    auto wanted = [](int i) -> uint8_t { return i < 1000 ? 200 : (i % 2 == 0 ? 10 : 0); };
    struct Case
    {
        const char* What;
        std::function<uint8_t(int)> Paint;
        float MaxSimilarity;
        float Expected;
    };
    const Case cases[] = {
        {"700 of 1000 at or above the target", [](int i) -> uint8_t { return i < 700 ? 200 : (i < 1000 ? 0 : 255); },
         1.0f, 0.7f},
        {"the same against a maximum of 0.7", [](int i) -> uint8_t { return i < 700 ? 255 : 0; }, 0.7f, 1.0f},
        {"one below the target matches nothing", [](int) -> uint8_t { return 199; }, 1.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        DefaultTextureComparer comparer(*_runtime, Target(Engine::TextureFormat::R8, -1, wanted), Paint(c.Paint),
                                        ComparableChannel::SingleChannel, ComparableChannel::SingleChannel,
                                        c.MaxSimilarity);
        EXPECT_EQ(comparer.NonEmptyPixelsCount(), 1000) << c.What;
        ASSERT_TRUE(Measure(comparer)) << c.What;
        EXPECT_NEAR(comparer.Similarity(), c.Expected, 1e-4) << c.What;
    }
}

TEST_F(TextureComparerTest, TheTargetChannelPicksTheByteOfAFourBytePixel)
{
    // Alpha wants paint on the first 500 pixels; red (the first byte) is left 0 and must not be read.
    auto target = Target(Engine::TextureFormat::RGBA32, 3, [](int i) -> uint8_t { return i < 500 ? 255 : 0; });
    DefaultTextureComparer comparer(*_runtime, target, Paint([](int) -> uint8_t { return 255; }), ComparableChannel::A,
                                    ComparableChannel::SingleChannel, 1.0f);
    EXPECT_EQ(comparer.NonEmptyPixelsCount(), 500);
    ASSERT_TRUE(Measure(comparer));
    EXPECT_FLOAT_EQ(comparer.Similarity(), 1.0f);
}

TEST_F(TextureComparerTest, ATargetThatWantsNoPaintNeverMeasuresCovered)
{
    DefaultTextureComparer comparer(*_runtime, Target(Engine::TextureFormat::R8, -1, [](int) -> uint8_t { return 0; }),
                                    Paint([](int) -> uint8_t { return 255; }), ComparableChannel::SingleChannel,
                                    ComparableChannel::SingleChannel, 1.0f);
    ASSERT_TRUE(Measure(comparer));
    EXPECT_EQ(comparer.Similarity(), 0.0f);
}

TEST_F(TextureComparerTest, TheActorComparerIsOneMinusTheMeanDifference)
{
    // Half the pixels differ by 255, a quarter by 51, the rest not at all: mean difference 0.5 + 0.05.
    auto target = Target(Engine::TextureFormat::R8, -1, [](int) -> uint8_t { return 0; });
    auto paint = Paint([](int i) -> uint8_t { return i < Pixels / 2 ? 255 : (i < Pixels * 3 / 4 ? 51 : 0); });
    ActorTextureComparer comparer(*_runtime, target, paint);
    EXPECT_EQ(comparer.Similarity(), 0.0f) << "nothing measured yet";
    ASSERT_TRUE(Measure(comparer));
    EXPECT_NEAR(comparer.Similarity(), 1.0f - 0.5f - 0.05f, 1e-3);

    ActorTextureComparer scaled(*_runtime, target, paint, ComparableChannel::SingleChannel, 0.5f);
    ASSERT_TRUE(Measure(scaled));
    EXPECT_NEAR(scaled.Similarity(), 0.9f, 2e-3);
}

TEST_F(TextureComparerTest, TheActorComparerReadsEveryPixelOfAFourByteTextureInItsChannel)
{
    // Red wants 0 everywhere; the paint's last three quarters are 255 in every byte. Read by red over the
    // whole texture, the mean difference is 0.75; the first quarter of the bytes alone would read as a match.
    auto target = Target(Engine::TextureFormat::RGBA32, 0, [](int) -> uint8_t { return 0; });
    auto paint = Paint([](int i) -> uint8_t { return i < Pixels / 4 ? 0 : 255; }, Engine::TextureFormat::RGBA32);
    ActorTextureComparer red(*_runtime, target, paint);
    ASSERT_TRUE(Measure(red));
    EXPECT_NEAR(red.Similarity(), 0.25f, 1e-3);

    // A one-byte target against the four-byte paint compares the same red bytes.
    auto flat = Target(Engine::TextureFormat::R8, -1, [](int) -> uint8_t { return 255; });
    ActorTextureComparer mixed(*_runtime, flat, paint);
    ASSERT_TRUE(Measure(mixed));
    EXPECT_NEAR(mixed.Similarity(), 0.75f, 1e-3);
}

TEST_F(TextureComparerTest, ATargetWithMipsOrAFloatFormatIsRefusedByName)
{
    auto paint = Paint([](int) -> uint8_t { return 0; });
    auto mipped = std::make_shared<Engine::Texture2D>(64, 64, Engine::TextureFormat::R8, true, "MippedTarget");
    auto floats = std::make_shared<Engine::Texture2D>(64, 64, Engine::TextureFormat::RGBAHalf, false, "HalfTarget");
    for (const auto& target : {mipped, floats})
    {
        try
        {
            ActorTextureComparer comparer(*_runtime, target, paint);
            ADD_FAILURE() << target->GetName() << " was accepted";
        }
        catch (const std::invalid_argument& e)
        {
            EXPECT_EQ(std::string(e.what()), "The texture provided for comparison (" + target->GetName() +
                                                 ") must be an 8-bit uncompressed texture with one or four channels, "
                                                 "without mipmaps");
        }
    }
}

// Its first read-back asks for a mip level the paint texture lacks, which the renderer refuses.
class FirstReadFailsComparer final : public ActorTextureComparer
{
public:
    using ActorTextureComparer::ActorTextureComparer;
    int Requests = 0;

protected:
    void RequestTest() override
    {
        if (++Requests > 1)
            return ActorTextureComparer::RequestTest();
        _performingTest = true;
        _runtime.GetSubsystem<Engine::RenderSystem>()->Readback().Request(_currentRenderTexture, 5, ReadCallback());
    }
};

TEST_F(TextureComparerTest, AFailedReadBackIsAskedAgainAndTheMeasurementCompletes)
{
    FirstReadFailsComparer comparer(*_runtime, Target(Engine::TextureFormat::R8, -1, [](int) -> uint8_t { return 0; }),
                                    Paint([](int) -> uint8_t { return 0; }));
    ASSERT_TRUE(Measure(comparer));
    EXPECT_EQ(comparer.Requests, 2);
    EXPECT_FLOAT_EQ(comparer.Similarity(), 1.0f);
}

TEST_F(TextureComparerTest, AComparerDisposedWhileItsReadBackIsOutIgnoresTheArrival)
{
    auto comparer = std::make_unique<ActorTextureComparer>(
        *_runtime, Target(Engine::TextureFormat::R8, -1, [](int) -> uint8_t { return 0; }),
        Paint([](int) -> uint8_t { return 0; }));
    comparer->Update();
    EXPECT_TRUE(comparer->IsPerformingTest());
    comparer.reset();
    for (int i = 0; i < 4; ++i)
        RunFrame(); // the read-back lands with no comparer to take it
    EXPECT_EQ(_renderer->Readback().PendingCount(), 0u);
}
} // namespace
