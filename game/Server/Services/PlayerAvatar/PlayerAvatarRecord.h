#pragma once
// The config record of the player's avatar pictures: an ordered list of sprite assets. Loaded by
// the record service; read-only. Main thread only.

#include "GameSystems/RecordService/Record.h"

#include "engine/serialization/Archive.h"

#include <vector>

class PlayerAvatarRecord : public Record
{
public:
    void Serialize(Engine::Archive& archive) override;

    int AvatarSpriteCount() const { return static_cast<int>(avatars.size()); }
    // The picture at `index`, the first for an index outside the list; an empty path when the list is empty.
    Engine::AssetPath GetAvatar(int index) const;
    // Uniform in [0, AvatarSpriteCount()); 0 when the list is empty.
    int GetRandomIndex() const;

    std::vector<Engine::AssetPath> avatars;
};
