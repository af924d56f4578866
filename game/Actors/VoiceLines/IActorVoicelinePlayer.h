#pragma once
// Plays voice lines on actors, unforced: a line is skipped while the actor already speaks or the voice
// limit is reached. The voice-line manager comes with the voice assets; until then nothing implements this
// and callers hold none. Main thread only.

#include "Actors/VoiceLines/VoicelineType.h"

namespace Engine
{
class GameObject;
}

class IActorVoicelinePlayer
{
public:
    virtual ~IActorVoicelinePlayer() = default;
    // `actor`: the actor's root object, whose mouth speaks.
    virtual void PlayOnActor(Engine::GameObject& actor, VoicelineType prompt) = 0;
};
