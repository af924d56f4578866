#pragma once
// Told, on each component of a rope made by Rope::SplitAt, which part of the old rope it now is. Main
// thread, right after the new rope initialised.

#include "Plugins/Ropes/OnSplitParams.h"

namespace Velmora::Cordelle
{

class IRopeSplitReceiver
{
public:
    virtual ~IRopeSplitReceiver() = default;
    virtual void OnRopeSplit(const OnSplitParams& params) = 0;
};

} // namespace Velmora::Cordelle
