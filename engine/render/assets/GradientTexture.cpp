/*
 * Samples a gradient at Width points, converts the colour channels to linear light and uploads
 * them as a one-row half-float texture, reusing the caller's texture when its size fits.
 */
#include "engine/render/assets/GradientTexture.h"

#include <array>
#include <cmath>

namespace Engine
{

namespace
{
// The sRGB decoding curve, a straight line near black: 0.5 gives about 0.214. Alpha does not go
// through it.
float GammaToLinear(float c)
{
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

std::shared_ptr<Texture2D> MakeTexture()
{
    auto texture = std::make_shared<Texture2D>(GradientTexture::Width, 1, TextureFormat::RGBAHalf, false, "Gradient");
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->SetFilterMode(FilterMode::Bilinear);
    return texture;
}
} // namespace

std::shared_ptr<Texture2D> GradientTexture::BakeGradient(const Gradient& gradient)
{
    std::shared_ptr<Texture2D> texture;
    BakeGradient(gradient, texture);
    return texture;
}

void GradientTexture::BakeGradient(const Gradient& gradient, std::shared_ptr<Texture2D>& texture)
{
    static std::array<Color, Width> colors;
    // Only the size is compared, so a reused texture keeps its own format, wrap and filter modes.
    if (!texture || texture->Width() != Width || texture->Height() != 1)
        texture = MakeTexture();
    for (int i = 0; i < Width; ++i)
    {
        // The last sample sits at 127/128, not at 1.
        const Color c = gradient.Evaluate(static_cast<float>(i) / Width);
        colors[static_cast<size_t>(i)] = Color(GammaToLinear(c.r), GammaToLinear(c.g), GammaToLinear(c.b), c.a);
    }
    texture->SetPixels(colors);
    texture->Apply(false);
}

} // namespace Engine
