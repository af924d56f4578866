// Gradients baked into 128 x 1 textures on headless Mesa: samples at i/128 in linear colour, the texture
// reused when it is 128 wide and replaced otherwise.
#include "engine/render/RenderFixture.h"

#include "engine/render/assets/GradientTexture.h"

#include <cmath>

using namespace Engine;

namespace
{
class GradientTextureTest : public RenderTesting::RenderFixture
{
protected:
    static Gradient BlackToWhite()
    {
        Gradient gradient;
        gradient.SetKeys({{Color(0, 0, 0, 1), 0.0f}, {Color(1, 1, 1, 1), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
        return gradient;
    }
};
} // namespace

TEST_F(GradientTextureTest, SamplesTheGradientAt128StepsInLinearColour)
{
    std::shared_ptr<Texture2D> texture = GradientTexture::BakeGradient(BlackToWhite());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 128);
    EXPECT_EQ(texture->Height(), 1);
    EXPECT_EQ(texture->Format(), TextureFormat::RGBAHalf);
    EXPECT_EQ(texture->GetWrapMode(), TextureWrapMode::Clamp);
    EXPECT_EQ(texture->GetFilterMode(), FilterMode::Bilinear);
    EXPECT_NEAR(texture->GetPixel(0, 0).r, 0.0f, 1e-3f);
    // Texel 64 is the gradient at one half: 0.5 in gamma, 0.214 in linear; its alpha stays 0.5.
    EXPECT_NEAR(texture->GetPixel(64, 0).r, std::pow((0.5f + 0.055f) / 1.055f, 2.4f), 2e-3f);
    EXPECT_NEAR(texture->GetPixel(64, 0).a, 0.5f, 2e-3f);
    // The last sample sits at 127/128, so the end colour is not reached.
    const float last = 127.0f / 128.0f;
    EXPECT_NEAR(texture->GetPixel(127, 0).r, std::pow((last + 0.055f) / 1.055f, 2.4f), 2e-3f);
    EXPECT_LT(texture->GetPixel(127, 0).r, 0.99f);
}

TEST_F(GradientTextureTest, ATexture128WideIsReusedAndAnyOtherReplaced)
{
    std::shared_ptr<Texture2D> reused = std::make_shared<Texture2D>(128, 1, TextureFormat::RGBAHalf);
    Texture2D* before = reused.get();
    GradientTexture::BakeGradient(BlackToWhite(), reused);
    EXPECT_EQ(reused.get(), before);
    std::shared_ptr<Texture2D> narrow = std::make_shared<Texture2D>(64, 1, TextureFormat::RGBAHalf);
    Texture2D* old = narrow.get();
    GradientTexture::BakeGradient(BlackToWhite(), narrow);
    EXPECT_NE(narrow.get(), old);
    EXPECT_EQ(narrow->Width(), 128);
    std::shared_ptr<Texture2D> missing;
    GradientTexture::BakeGradient(BlackToWhite(), missing);
    EXPECT_TRUE(missing);
}
