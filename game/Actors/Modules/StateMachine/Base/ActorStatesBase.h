#pragma once
// The core state ids shared by every kind of actor; id 1 means knocked out everywhere.

namespace Velmora::Actors
{

struct ActorStatesBase
{
    static constexpr int Idle = 0;
    static constexpr int Knockout = 1;
    static constexpr int Standup = 2;
    static constexpr int Walk = 3;
};

} // namespace Velmora::Actors
