#pragma once
// Names one painter's registration on one paintable: the paintable's id, then the painter's (both
// from IDGenerator, so they never collide). A plain value.

#include <cstdint>

namespace Velmora::TexturePainter
{

struct PaintId
{
    int32_t PaintableId = 0;
    int32_t PainterId = 0;

    friend bool operator==(const PaintId&, const PaintId&) = default;
};

} // namespace Velmora::TexturePainter
