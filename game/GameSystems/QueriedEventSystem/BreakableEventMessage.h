#pragma once
// Sent by a breakable when it breaks, if it is set to send one. Made by its sender, delivered by
// QueriedEventSystem on the main thread.

#include "GameSystems/QueriedEventSystem/QESEventMessage.h"

#include "engine/math/Vector.h"

// The breakable's asset-defined kind; defined with the asset-defined enums.
class BreakableType;

namespace Velmora::QES
{

class BreakableEventMessage final : public QESEventMessage
{
public:
    Engine::Vector3 position{0.0f};
    // The enum value asset, owned by the content; null when the breakable has none.
    const BreakableType* breakType = nullptr;
};

} // namespace Velmora::QES
