// The game's own damage table, read through the record service over the shipped content.
#include "support/RuntimeFixture.h"

#include "GameSystems/RecordService/RecordService.h"
#include "Weapons/SO_WeaponDamageTable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

namespace
{
class WeaponDamageTableTest : public TestSupport::RuntimeFixture
{
protected:
    // Builds a scene holding nothing but the record service and asks that service for the table,
    // so the values come from the content it loads and not from the test.
    SO_WeaponDamageTable* Table()
    {
        nlohmann::json document = {
            {"objects", {{{"id", 1}, {"name", "Records"}, {"components", {{{"type", "RecordService"}}}}}}}};
        auto roots = Engine::SceneSerializer::Instantiate(document, "records.json", PersistentScene(), nullptr,
                                                          Runtime.Assets());
        return roots.at(0)->GetComponent<RecordService>()->GetRecord<SO_WeaponDamageTable>();
    }
};
} // namespace

TEST_F(WeaponDamageTableTest, ListedKindsGiveTheirDamageAndAnUnlistedKindFails)
{
    SO_WeaponDamageTable* table = Table();
    // Stops the test here on a missing record, since the lines below dereference the pointer.
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetWeaponDamage(WeaponType::Deagle), 100.0f);
    EXPECT_EQ(table->GetWeaponDamage(WeaponType::SMG), 25.0f);
    // Started after the listed lookups, so the single line counted below belongs to the Katana
    // lookup alone.
    Engine::LogCapture log;
    // An empty optional keeps an unlisted kind apart from one listed with zero damage.
    EXPECT_EQ(table->GetWeaponDamage(WeaponType::Katana), std::nullopt);
    EXPECT_EQ(log.Count("[SO_WeaponDamageTable]"), 1);
}
