/*
 * Names a new handle after its linked object's class.
 */
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"

#include "engine/core/ComponentType.h"

UpdateHandle::UpdateHandle(const Engine::Object* linkObject) : LinkedObject(linkObject)
{
    // Dereferencing makes typeid report the runtime class, not Engine::Object.
    ObjectName = linkObject != nullptr ? Engine::UnqualifiedTypeName(typeid(*linkObject)) : std::string("null");
}
