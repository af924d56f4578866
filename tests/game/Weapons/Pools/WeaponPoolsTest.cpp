// The weapons' pools on a scene of their own: the weapon pool's queues skip weapons a paw holds, the effects
// pool's rings give their effects in turn by kind, and the projectile pool's queues are independent.
#include "support/RuntimeFixture.h"

#include "GeneralTools/ScriptableEnum/ScriptableEnumList.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Pickup.h"
#include "Player/Projectiles/Projectile.h"
#include "Weapons/Pools/ProjectileObjectPool.h"
#include "Weapons/Pools/VFXObjectPool.h"
#include "Weapons/Pools/WeaponObjectPool.h"
#include "Weapons/Weapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// Each test here spawns its own pool object from a JSON document and then asks it for weapons,
// effects or projectiles by name. The scene is emptied in this class's destructor, which runs
// while the Runtime held by the base fixture still exists.
class WeaponPoolsTest : public TestSupport::RuntimeFixture
{
protected:
    ~WeaponPoolsTest() override { PersistentScene().DestroyAll(); }

    // Instantiates the document inside one behaviour batch, so all its roots are handed to
    // EndBatch together, then runs a frame before a test touches the pool. The roots come back as
    // a list; the tests take the pool from the first.
    std::vector<GameObject*> Spawn(const nlohmann::json& document)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        Frame();
        return roots;
    }

    // A pool object with `count` children named <name>0.. carrying `component`, listed in `field`.
    static nlohmann::json Pool(const char* type, const std::vector<std::tuple<const char*, const char*, int>>& lists,
                               const nlohmann::json& childComponents)
    {
        nlohmann::json pool = {{"type", type}};
        nlohmann::json children = nlohmann::json::array();
        // The pool itself has id 1, so children start at 2. The counter runs on across lists so
        // that no two children share an id: lists of 3, 1, 2 and 1 take ids 2 to 4, 5, 6 to 7, and
        // 8.
        int id = 2;
        for (const auto& [field, name, count] : lists)
        {
            pool[field] = nlohmann::json::array();
            for (int i = 0; i < count; ++i, ++id)
            {
                nlohmann::json child = {
                    {"id", id}, {"name", std::string(name) + std::to_string(i)}, {"components", childComponents}};
                children.push_back(child);
                // The reference takes the type of the last entry in childComponents, so the
                // component a pool hands out has to be listed last, as Weapon is after Pickup and
                // GripCollider.
                pool[field].push_back({{"ref", id}, {"component", childComponents.back()["type"]}});
            }
        }
        return {{"objects", {{{"id", 1}, {"name", "Pool"}, {"components", {pool}}, {"children", children}}}}};
    }
    // A null result becomes "none", so a pool that unexpectedly gives nothing shows up as a
    // mismatch in the compared names instead of a null dereference.
    template <typename T> static std::string NameOf(T* component)
    {
        return component != nullptr ? component->GetGameObject().GetName() : "none";
    }
};
} // namespace

TEST_F(WeaponPoolsTest, TheWeaponQueueSkipsHeldWeaponsAndGivesNoneWhenAllAreHeld)
{
    const nlohmann::json weapon =
        nlohmann::json::array({{{"type", "Pickup"}, {"_mainGrip", {{"ref", 0}, {"component", "GripCollider"}}}},
                               {{"type", "GripCollider"}},
                               {{"type", "Weapon"}, {"_weaponType", 1}}});
    nlohmann::json document = Pool("WeaponObjectPool", {{"_deagle", "Deagle", 3}}, weapon);
    // The shared weapon template carries 0 as its grip reference, an id no object has. Each child
    // needs its own id there so that its Pickup finds the GripCollider on the same object. The
    // index 0 relies on Pickup being the template's first component.
    for (auto& child : document["objects"][0]["children"])
        child["components"][0]["_mainGrip"]["ref"] = child["id"];
    auto* pool = Spawn(document)[0]->GetComponent<WeaponObjectPool>();
    // The weapons are gathered from the scene's roots because they no longer hang under the pool.
    // The checks below index this list as Deagle0, Deagle1 and Deagle2.
    std::vector<Weapon*> weapons;
    for (GameObject* root : PersistentScene().RootObjects())
        if (auto* w = root->GetComponent<Weapon>())
            weapons.push_back(w);
    ASSERT_EQ(weapons.size(), 3u) << "the pool's weapons leave it for the world";
    EXPECT_FALSE(weapons[0]->GetGameObject().ActiveSelf()) << "and wait asleep";

    // With Deagle1 held, four requests go round the other two twice. Being handed out does not
    // count as being held, so Deagle0 comes back on the third request.
    GripBase* b = weapons[1]->Pickup()->MainGrip();
    b->GrabRight(nullptr);
    std::vector<std::string> handed;
    for (int i = 0; i < 4; ++i)
        handed.push_back(NameOf(pool->GetWeapon(WeaponType::Deagle)));
    EXPECT_EQ(handed, (std::vector<std::string>{"Deagle0", "Deagle2", "Deagle0", "Deagle2"}));
    EXPECT_TRUE(weapons[0]->GetGameObject().ActiveSelf());

    // Being pulled towards a paw blocks a weapon just as a grab does. Deagle0 is now attracted
    // while Deagle1 and Deagle2 are held, so the search has to end with null rather than keep
    // looking for a free one.
    weapons[0]->Pickup()->MainGrip()->IsAttractedRight = true;
    weapons[2]->Pickup()->MainGrip()->GrabRight(nullptr);
    EXPECT_EQ(pool->GetWeapon(WeaponType::Deagle), nullptr) << "held or pulled in, none is free";
    weapons[0]->Pickup()->MainGrip()->IsAttractedRight = false;
    EXPECT_EQ(NameOf(pool->GetWeapon(WeaponType::Deagle)), "Deagle0") << "the queue kept its order";
    // No weapons were listed for these kinds, so the answer is null even though Deagle0 is free.
    for (WeaponType kind : {WeaponType::None, WeaponType::Katana, WeaponType::AK})
        EXPECT_EQ(pool->GetWeapon(kind), nullptr) << static_cast<int>(kind);
}

TEST_F(WeaponPoolsTest, HitDecalsComeFromTheRingOfTheGunsKindInTurn)
{
    auto* pool = Spawn(Pool("VFXObjectPool",
                            {{"_defaultGunHitDecals", "Default", 3},
                             {"_taserGunHitDecals", "Taser", 1},
                             {"_laserGunHitDecals", "Laser", 2},
                             {"_hitEffect", "Effect", 1}},
                            nlohmann::json::array({{{"type", "ParticleSystem"}}})))[0]
                     ->GetComponent<VFXObjectPool>();
    struct Case
    {
        WeaponType Kind;
        const char* Expected;
    };
    // Deagle, None, AK and Sniper share the default ring of three: they get Default0, Default1,
    // Default2 and then Default0 again. The taser's ring of one repeats its only decal, and the
    // laser's ring moves from Laser0 to Laser1 unaffected by the requests in between.
    const Case cases[] = {{WeaponType::Deagle, "Default0"}, {WeaponType::None, "Default1"},
                          {WeaponType::Taser, "Taser0"},    {WeaponType::LaserGun, "Laser0"},
                          {WeaponType::AK, "Default2"},     {WeaponType::Taser, "Taser0"},
                          {WeaponType::LaserGun, "Laser1"}, {WeaponType::Sniper, "Default0"}};
    for (const Case& c : cases)
        EXPECT_EQ(NameOf(pool->GetHitDecal(c.Kind)), c.Expected) << static_cast<int>(c.Kind);
    EXPECT_EQ(NameOf(pool->GetHitEffect()), "Effect0");
    // The decals were spawned as children of the pool, so a null parent shows that the one handed
    // out has been detached.
    EXPECT_EQ(pool->GetHitDecal(WeaponType::Deagle)->GetTransform().GetParent(), nullptr);
}

TEST_F(WeaponPoolsTest, PopulatingBreakEffectsFilesEachEffectUnderEveryTypeItsNameContains)
{
    // GlassShards is inactive and StainedGlassShards sits a level deeper than the others, so the
    // search has to reach inactive objects and grandchildren. Nothing is referenced by id here:
    // the lists are filled from names alone.
    auto* pool = Spawn(nlohmann::json::parse(R"({"objects": [{"name": "Effects",
        "components": [{"type": "VFXObjectPool"}], "children": [
        {"name": "GlassShards", "active": false, "components": [{"type": "ParticleSystem"}]},
        {"name": "Burst", "children": [{"name": "StainedGlassShards", "components": [{"type": "ParticleSystem"}]}]},
        {"name": "WoodChips", "components": [{"type": "ParticleSystem"}]}]}]})"))[0]
                     ->GetComponent<VFXObjectPool>();
    // The lookup uses at(), which throws on a missing key. The empty result expected for Metal
    // therefore also shows that a type without a matching effect still gets an entry.
    const auto names = [&](const std::string& type)
    {
        std::vector<std::string> found;
        for (const Ref<ParticleSystem>& effect : pool->BreakableVFXPool().at(type))
            found.push_back(NameOf(effect.Get()));
        return found;
    };
    ScriptableEnumList types;
    // One type's name contains another's on purpose: "StainedGlassShards" contains both "Glass"
    // and "StainedGlass" and is expected under both, while "GlassShards" belongs to "Glass" alone.
    types.EntriesList = {{"Glass", 1}, {"StainedGlass", 2}, {"Wood", 3}, {"Metal", 4}};
    pool->TryPopulateBreakableVFX(types);
    EXPECT_EQ(names("Glass"), (std::vector<std::string>{"GlassShards", "StainedGlassShards"}));
    EXPECT_EQ(names("StainedGlass"), (std::vector<std::string>{"StainedGlassShards"}));
    EXPECT_EQ(names("Wood"), (std::vector<std::string>{"WoodChips"}));
    EXPECT_TRUE(names("Metal").empty());

    // The game's own list replaces what was there.
    pool->TryPopulateBreakableVFX();
    // The missing StainedGlass key shows that the earlier entries were dropped and not merged.
    // Glass would hold four effects instead of two if the second call had appended to the first
    // one's list.
    EXPECT_FALSE(pool->BreakableVFXPool().contains("StainedGlass"));
    EXPECT_EQ(names("Glass").size(), 2u);
    EXPECT_TRUE(pool->BreakableVFXPool().contains("Ceramic"));
}

TEST_F(WeaponPoolsTest, ProjectileQueuesHandOutTheOldestByKindIndependently)
{
    auto* pool = Spawn(Pool("ProjectileObjectPool", {{"_rockets", "Rocket", 3}, {"_generalBullets", "Bullet", 2}},
                            nlohmann::json::array({{{"type", "PlayerProjectileRaycast"}}})))[0]
                     ->GetComponent<ProjectileObjectPool>();
    // GetRocket and GetProjectile(RocketLauncher) draw from the same queue, so the four rocket
    // requests give 0, 1, 2 and then 0 again. The revolver's request and GetGeneralBullet likewise
    // share the bullets, giving Bullet0 and Bullet1 whatever the rockets do in between.
    std::vector<std::string> handed;
    handed.push_back(NameOf(pool->GetRocket()));
    handed.push_back(NameOf(pool->GetProjectile(WeaponType::Revolver)));
    handed.push_back(NameOf(pool->GetProjectile(WeaponType::RocketLauncher)));
    handed.push_back(NameOf(pool->GetRocket()));
    handed.push_back(NameOf(pool->GetRocket()));
    handed.push_back(NameOf(pool->GetGeneralBullet()));
    EXPECT_EQ(handed, (std::vector<std::string>{"Rocket0", "Bullet0", "Rocket1", "Rocket2", "Rocket0", "Bullet1"}));
    // Bullets are still queued, yet the Deagle gets null: the general bullets are not a fallback
    // for every gun.
    EXPECT_EQ(pool->GetProjectile(WeaponType::Deagle), nullptr);
    EXPECT_EQ(pool->GetBalloonProjectile(ImpactType::Gun), nullptr);
    EXPECT_EQ(pool->GetDiscoBall(), nullptr) << "an empty list hands out nothing";
}
