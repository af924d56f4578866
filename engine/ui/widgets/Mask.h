#pragma once
// Clips everything below its object to its rectangle, for drawing and for pointer hits (scroll
// views use it on their viewport). With showMaskGraphic off, the object's own graphic is not drawn
// but still takes pointer hits. The clip is the rectangle's screen-aligned bounds. Main thread only.

#include "engine/core/Behaviour.h"

namespace Engine
{

class Mask : public Behaviour
{
public:
    bool GetShowMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool show) { _showMaskGraphic = show; }

    void Serialize(Archive& archive) override;

private:
    bool _showMaskGraphic = true;
};

} // namespace Engine
