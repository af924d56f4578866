/*
 * Checks how component classes are found by name in the registry when two share a short name, and
 * what happens to a class's record when it is renamed. The two Twin classes are registered by
 * macro at namespace scope, while Renamed has no macro and is reached through Get inside its test.
 */
#include "engine/core/ComponentName.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <typeindex>

namespace ComponentNameTestFirst
{
class Twin final : public Engine::Component
{
};
BIRDTOWN_REGISTER_COMPONENT(Twin)
} // namespace ComponentNameTestFirst

namespace ComponentNameTestSecond
{
class Twin final : public Engine::Component
{
};
// The other Twin already holds the short name, so this one needs a name of its own to be found by.
BIRDTOWN_REGISTER_COMPONENT_AS(Twin, "ComponentNameTestSecond.Twin")

// Registered under its short name before it is given another.
class Renamed final : public Engine::Component
{
};
} // namespace ComponentNameTestSecond

namespace
{
TEST(ComponentNameTest, TwoClassesOfOneShortNameAreEachFoundByTheirRegisteredName)
{
    const Engine::ComponentType* first = Engine::ComponentRegistry::Find("Twin");
    const Engine::ComponentType* second = Engine::ComponentRegistry::Find("ComponentNameTestSecond.Twin");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Type, std::type_index(typeid(ComponentNameTestFirst::Twin)));
    EXPECT_EQ(second->Type, std::type_index(typeid(ComponentNameTestSecond::Twin)));
    EXPECT_EQ(second->Name, "ComponentNameTestSecond.Twin");
    EXPECT_NE(second->Create, nullptr);
}

TEST(ComponentNameTest, NamingARegisteredClassMovesItToTheNewName)
{
    // Capturing starts before the first Get, so a message from registering would count as well as
    // one from renaming.
    Engine::LogCapture log;
    const Engine::ComponentType& type = Engine::ComponentRegistry::Get<ComponentNameTestSecond::Renamed>();
    ASSERT_EQ(Engine::ComponentRegistry::Find("Renamed"), &type);
    Engine::NameComponentType(typeid(ComponentNameTestSecond::Renamed), "ComponentNameTestSecond.Renamed");
    EXPECT_EQ(Engine::ComponentRegistry::Find("Renamed"), nullptr);
    // The record keeps its address through the renaming, so a ComponentType pointer or reference
    // taken earlier stays good and shows the new name.
    EXPECT_EQ(Engine::ComponentRegistry::Find("ComponentNameTestSecond.Renamed"), &type);
    EXPECT_EQ(type.Name, "ComponentNameTestSecond.Renamed");
    EXPECT_EQ(&Engine::ComponentRegistry::Get<ComponentNameTestSecond::Renamed>(), &type);
    EXPECT_TRUE(log.Entries().empty());
}
} // namespace
