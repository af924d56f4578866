#pragma once
// The kinds of voice of the text-to-speech voices the game speaks with; serialised as integers.

#include <cstdint>

enum class VoiceTypes : int32_t
{
    Girl = 0,
    Boy = 1,
    Mayor = 2,
    SWAT = 3,
    General = 4,
    Cop = 5,
};
