/*
 * Gives each object its id and two markers of the same life, a shared token and a LifeTable slot,
 * and ends both on destruction.
 */
#include "engine/core/Object.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace Engine
{

namespace
{
int gNextInstanceId = 1;
}

Object::Object()
    : _instanceId(gNextInstanceId++), _life(std::make_shared<char>(0)), _lifeId(Detail::LifeTable::Acquire())
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
}

Object::Object(std::string name) : Object()
{
    _name = std::move(name);
}

Object::~Object()
{
    Detail::LifeTable::End(_lifeId);
    Detail::LifeTable::Release(_lifeId.slot);
}

void Object::ExpireLifeToken()
{
    _life.reset();
    Detail::LifeTable::End(_lifeId);
    // Only the generation is cleared: the destructor still needs the slot number to release the
    // slot.
    _lifeId.generation = 0;
}

void Object::Destroy(Object* object, float delaySeconds)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (object == nullptr)
        return;
    object->ScheduleDestroy(delaySeconds);
}

void Object::ScheduleDestroy(float)
{
    Log::Warning("[Object] '{}' is not a scene object; its owner destroys it", _name);
}

} // namespace Engine
