#pragma once
// One picket pose of a protester: the animator state to play, which hand it holds something in and
// whether that is a hand banner or the megaphone. A plain serialised value in the picket idle state's
// list; main thread only.

#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

enum class PicketAnimationHand
{
    None = 0,
    Both = 1,
    Left = 2,
    Right = 3,
};

struct PicketAnimation
{
    // Hash of an animator state (ActorAnimatorFields::States).
    int State = 0;
    PicketAnimationHand BusyHand = PicketAnimationHand::None;
    bool IsHandBanner = false;
    bool IsMegaphone = false;

    void Serialize(Engine::Archive& archive)
    {
        archive.Field("State", State);
        archive.Field("BusyHand", BusyHand);
        archive.Field("IsHandBanner", IsHandBanner);
        archive.Field("IsMegaphone", IsMegaphone);
    }
};

} // namespace Velmora::Zoo::Actors
