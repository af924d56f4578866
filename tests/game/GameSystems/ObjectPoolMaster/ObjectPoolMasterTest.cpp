/*
 * Checks that the pool master finds pools among the children of its object by exact class, reports
 * duplicates and notices pools added later.
 */
#include "support/RuntimeFixture.h"

#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace
{
class BulletPool : public Behaviour, public IPool
{
};
// Derives from another pool class so that a lookup matching base classes would be caught.
class SpecialBulletPool final : public BulletPool
{
};
class CoinPool final : public Behaviour, public IPool
{
};

class ObjectPoolMasterTest : public TestSupport::RuntimeFixture
{
protected:
    // Must stay declared before Master, whose initialiser adds the component to this object.
    GameObject& Root = PersistentScene().CreateGameObject("Pools");
    ObjectPoolMaster& Master = *Root.AddComponent<ObjectPoolMaster>();
    GameObject& Child(const char* name) { return PersistentScene().CreateGameObject(name, &Root.GetTransform()); }
};
} // namespace

TEST_F(ObjectPoolMasterTest, FindsPoolsByExactClass)
{
    auto* special = Child("Special").AddComponent<SpecialBulletPool>();
    EXPECT_EQ(Master.TryGetPool<SpecialBulletPool>(), special);
    EXPECT_EQ(Master.TryGetPool<BulletPool>(), nullptr) << "a derived pool is not the class asked for";
    EXPECT_EQ(Master.TryGetPool<CoinPool>(), nullptr);
}

TEST_F(ObjectPoolMasterTest, DuplicatePoolIsReportedAndLaterPoolsAreFound)
{
    auto* first = Child("A").AddComponent<CoinPool>();
    Child("B").AddComponent<CoinPool>();
    // Started after both pools exist, so the message has to come from the lookup itself.
    LogCapture log;
    EXPECT_EQ(Master.TryGetPool<CoinPool>(), first);
    EXPECT_TRUE(log.Contains("Two active pools"));
    // Added after a lookup has already run, so results kept from that lookup must not hide it.
    auto* late = Child("Late").AddComponent<SpecialBulletPool>();
    EXPECT_EQ(Master.TryGetPool<SpecialBulletPool>(), late);
}
