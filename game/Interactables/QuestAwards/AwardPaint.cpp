/*
 * Repaints its props only when a task activation is replayed from the save.
 */
#include "Interactables/QuestAwards/AwardPaint.h"

#include "Interactables/GenericPaintable/GenericPaintable.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(AwardPaint)

void AwardPaint::Serialize(Engine::Archive& archive)
{
    archive.Field("_paintables", _paintables);
}

void AwardPaint::OnTaskActivated(QuestTask&, bool fromSaveFile)
{
    // During live play the player's own paint must stay, so a live activation changes nothing.
    if (!fromSaveFile)
        return;
    for (const Engine::Ref<GenericPaintable>& paintable : _paintables)
        if (paintable)
            paintable->Fill(Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
}
