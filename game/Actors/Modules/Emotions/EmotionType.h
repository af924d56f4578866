#pragma once
// The emotion an actor's face shows, and the record of the one shown now (weight 0 to 100).

#include "Actors/Modules/Emotions/FaceBlendshapes.h"

enum class EmotionType
{
    None = 0,
    Angry = 1,
    Happy = 2,
    Sad = 3,
};

struct Emotion
{
    EmotionType Type = EmotionType::None;
    float Value = 0.0f;
};

// The face blend shape that shows the emotion; None for None.
FaceBlendshapes EmotionBlendshape(EmotionType type);
