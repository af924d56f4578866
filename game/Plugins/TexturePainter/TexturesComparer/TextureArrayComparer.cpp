/*
 * Replaces the general comparer's read-back with a region read-back of one slice at full width and
 * height, and asks for four bytes per pixel to match; counting and similarity stay inherited.
 */
#include "Plugins/TexturePainter/TexturesComparer/TextureArrayComparer.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/runtime/Runtime.h"

namespace Velmora::TexturePainter
{

void TextureArrayComparer::RequestTest()
{
    auto* renderer = _runtime.GetSubsystem<Engine::RenderSystem>();
    // Leaving before the flag is set means no measurement is marked pending.
    if (renderer == nullptr || _currentRenderTexture == nullptr)
        return;
    _performingTest = true;
    renderer->Readback().RequestRegion(_currentRenderTexture, 0, 0, _currentRenderTexture->Width(), 0,
                                       _currentRenderTexture->Height(), TextureArrayIndex, ReadCallback());
}

size_t TextureArrayComparer::CurrentBytesNeeded() const
{
    // Region read-backs are RGBA whatever the channel.
    return static_cast<size_t>(_length) * 4;
}

} // namespace Velmora::TexturePainter
