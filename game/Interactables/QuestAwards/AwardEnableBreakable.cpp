/*
 * Looks at the breakable once, at the moment of activation, and does not listen for a later break.
 */
#include "Interactables/QuestAwards/AwardEnableBreakable.h"

#include "Interactables/Breakables/Breakable.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(AwardEnableBreakable)

void AwardEnableBreakable::Serialize(Engine::Archive& archive)
{
    archive.Field("_breakableToCheck", _breakableToCheck);
    archive.Field("_objectToActivate", _objectToActivate);
}

void AwardEnableBreakable::OnTaskActivated(QuestTask&, bool fromSaveFile)
{
    // A replay from the save shows nothing, whatever state the breakable is in.
    if (fromSaveFile)
        return;
    if (_breakableToCheck && _breakableToCheck->IsBreaked && _objectToActivate)
        _objectToActivate->SetActive(true);
}
