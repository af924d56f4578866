#pragma once
// The general comparer for a slice of an array paint texture: reads slice TextureArrayIndex back as
// RGBA bytes, so its current channel indexes a four-byte pixel. Main thread only.

#include "Plugins/TexturePainter/TexturesComparer/DefaultTextureComparer.h"

namespace Velmora::TexturePainter
{

class TextureArrayComparer : public DefaultTextureComparer
{
public:
    using DefaultTextureComparer::DefaultTextureComparer;

    int TextureArrayIndex = 0;

protected:
    void RequestTest() override;
    size_t CurrentBytesNeeded() const override;
};

} // namespace Velmora::TexturePainter
