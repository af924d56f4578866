#pragma once
// How an actor answers a misdeed of the bird: cowards flee, the brave fight, the neutral toss a coin.

#include <cstdint>
#include <span>
#include <utility>

namespace Velmora::Zoo::Actors
{

enum class ActorCharacter : int32_t
{
    Coward = 0,
    Neutral = 1,
    Brave = 2,
};

inline std::span<const std::pair<ActorCharacter, const char*>> EnumNames(ActorCharacter)
{
    static constexpr std::pair<ActorCharacter, const char*> names[] = {
        {ActorCharacter::Coward, "Coward"}, {ActorCharacter::Neutral, "Neutral"}, {ActorCharacter::Brave, "Brave"}};
    return names;
}

} // namespace Velmora::Zoo::Actors
