/*
 * Stores the avatar list through the archive and picks from it by index or at random.
 */
#include "Server/Services/PlayerAvatar/PlayerAvatarRecord.h"

#include "GameSystems/RecordService/RecordLoader.h"

#include <random>

BIRDTOWN_REGISTER_RECORD(PlayerAvatarRecord)

void PlayerAvatarRecord::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("avatars", avatars);
}

Engine::AssetPath PlayerAvatarRecord::GetAvatar(int index) const
{
    if (avatars.empty())
        return {};
    return index >= 0 && index < AvatarSpriteCount() ? avatars[index] : avatars.front();
}

int PlayerAvatarRecord::GetRandomIndex() const
{
    if (avatars.empty())
        return 0;
    static std::mt19937 random{std::random_device{}()};
    // Both bounds are inclusive, hence the minus one: five pictures give 0 to 4. An empty list
    // would give an upper bound of -1, so it returns earlier.
    return std::uniform_int_distribution<int>(0, AvatarSpriteCount() - 1)(random);
}
