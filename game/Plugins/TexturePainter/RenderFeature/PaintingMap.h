#pragma once
// The painting registry's map: paintable id to its painters' registrations, ascending painter id.

#include <cstdint>
#include <map>
#include <memory>

namespace Velmora::TexturePainter
{

class PaintingInstance;

using PaintingList = std::map<int32_t, std::shared_ptr<const PaintingInstance>>;
using PaintingMap = std::map<int32_t, PaintingList>;

} // namespace Velmora::TexturePainter
