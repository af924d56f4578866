/*
 * Chooses skins for the scene's actors, loads their meshes in batches and hands each actor a
 * coloured copy. Start sorts the modules into pools if the data names none, then runs
 * RandomizeSkins for the regular and the police pool and lets the predefined modules adopt their
 * own look. RandomizeSkins also leaves the loaded skins and their wear counts in a wardrobe, from
 * which Dress serves actors that come later. Dress therefore returns false until the wardrobe of
 * that pool has been filled.
 */
#include "Actors/Modules/Skins/ActorSkinSetuper.h"

#include "Actors/Modules/Skins/ActorSkin.h"
#include "Actors/Modules/Skins/ActorSkinModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <utility>

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(ActorSkinSetuper)

void ActorSkinSetuper::Serialize(Engine::Archive& archive)
{
    archive.Field("_uniqueRegularSkins", _uniqueRegularSkins);
    archive.Field("_uniquePoliceSkins", _uniquePoliceSkins);
    archive.Field("_regularSkins", _regularSkins);
    archive.Field("_regularModules", _regularModules);
    archive.Field("_policeSkins", _policeSkins);
    archive.Field("_policeModules", _policeModules);
    archive.Field("_predefinedModules", _predefinedModules);
    archive.Field("_skinColors", _skinColors);
    archive.Field("_hairColors", _hairColors);
    archive.Field("_eyeColors", _eyeColors);
}

void ActorSkinSetuper::Start()
{
    // One filled list is enough to skip the search, so data that names some modules has to name
    // all those to be dressed here.
    if (_regularModules.empty() && _policeModules.empty() && _predefinedModules.empty())
        FindModules();
    RandomizeRegularSkins();
    RandomizePoliceSkins();
    SetupPredefinedSkins();
}

// Releases the mesh batches, which are held for the setuper's whole life because actors and
// wardrobes share their meshes.
void ActorSkinSetuper::OnDestroy()
{
    for (Engine::MeshBatch& batch : _loadedAssets)
        batch.Release();
    _loadedAssets.clear();
}

void ActorSkinSetuper::FindModules()
{
    // IsSetup is tested before the skin type, so a police actor set by hand lands with the
    // predefined ones and keeps its look. The lists are appended to, so a second call would enter
    // the modules twice.
    for (ActorSkinModule* module : GetGameObject().GetScene().FindObjectsOfType<ActorSkinModule>())
    {
        if (module->IsSetup())
            _predefinedModules.emplace_back(module);
        else if (module->GetSkinType() == SkinType::Police)
            _policeModules.emplace_back(module);
        else
            _regularModules.emplace_back(module);
    }
}

void ActorSkinSetuper::RandomizeRegularSkins()
{
    // The regular actors never show the finest level, so it is not loaded for them.
    RandomizeSkins({_regularSkins, _uniqueRegularSkins, _regularModules, 1, false}, _regularWardrobe);
}

void ActorSkinSetuper::RandomizePoliceSkins()
{
    RandomizeSkins({_policeSkins, _uniquePoliceSkins, _policeModules, 0, true}, _policeWardrobe);
}

void ActorSkinSetuper::SetupPredefinedSkins()
{
    for (const auto& ref : _predefinedModules)
        if (ActorSkinModule* module = ref.Get())
            module->SetupPredefined();
}

std::vector<int> ActorSkinSetuper::SpreadSkins(int skinCount, int moduleCount)
{
    // Every module gets a skin: the skins take turns, so none is worn more than once over any other.
    std::vector<int> spread;
    // Also keeps the modulo below from dividing by zero.
    if (skinCount <= 0)
        return spread;
    // Three skins over seven modules give 0, 1, 2, 0, 1, 2, 0: the first skin is worn three times,
    // the others twice.
    for (int m = 0; m < moduleCount; ++m)
        spread.push_back(m % skinCount);
    return spread;
}

// Draws the three colours independently of each other; an empty palette leaves the skin's own
// colour.
ActorSkinRuntime ActorSkinSetuper::WithColors(const ActorSkinRuntime& skin) const
{
    ActorSkinRuntime copy = skin; // shares the meshes
    auto pick = [](const std::vector<Engine::Color>& palette, const Engine::Color& fallback)
    {
        if (palette.empty())
            return fallback;
        // Relies on Range leaving out its upper bound, as the palette's size is not a valid index.
        return palette[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(palette.size())))];
    };
    copy.SkinColor = pick(_skinColors, skin.SkinColor);
    copy.HairColor = pick(_hairColors, skin.HairColor);
    copy.EyeColor = pick(_eyeColors, skin.EyeColor);
    return copy;
}

// Runs in stages: gather live modules, read the set, choose skins, load their meshes, then spread
// and hand them out. An early return leaves the modules and the wardrobe unchanged.
void ActorSkinSetuper::RandomizeSkins(const Member& member, Wardrobe& wardrobe)
{
    std::vector<ActorSkinModule*> modules;
    for (const auto& ref : member.Modules)
        if (ActorSkinModule* module = ref.Get())
            modules.push_back(module);
    if (modules.empty())
        return;
    std::string error;
    std::vector<ActorSkin> pool = ActorSkin::LoadSet(GetRuntime().Assets(), member.Pool, error);
    if (pool.empty())
    {
        Engine::Log::Error("[ActorSkinSetuper] No skins for {} actors: {}", modules.size(),
                           error.empty() ? "the set '" + member.Pool + "' is empty" : error);
        return;
    }

    // Distinct skins in random order; no more than there are actors to wear them.
    std::vector<std::pair<float, size_t>> order;
    // Sorting the indices by a random key shuffles the pool without moving the skin records
    // themselves.
    for (size_t i = 0; i < pool.size(); ++i)
        order.emplace_back(Engine::Random::Value(), i);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // With 30 skins in the set, a Count of 20 and 12 modules, 12 skins are loaded. A negative
    // Count is raised to zero first, since the cast to size_t would turn it into a huge number.
    const size_t count = std::min({pool.size(), static_cast<size_t>(std::max(0, member.Count)), modules.size()});

    struct Request
    {
        size_t Skin;
        size_t Slot;
    };
    // requests[k] names the skin and slot that paths[k] was listed for; the two lists must grow
    // together.
    std::vector<ActorSkinRuntime> records(count);
    std::vector<std::string> paths;
    std::vector<Request> requests;
    for (size_t i = 0; i < count; ++i)
    {
        const ActorSkin& skin = pool[order[i].second];
        records[i].IsMale = skin.IsMale;
        records[i].LeftEyeBonePos = skin.LeftEyeBonePos;
        // Replaces the default four slots with as many as the skin lists. Slots below FirstSlot
        // stay null but keep their place, so slot numbers mean the same in both pools.
        records[i].LODMeshes = std::make_shared<std::vector<std::shared_ptr<Engine::Mesh>>>(skin.LODReferences.size());
        for (size_t j = static_cast<size_t>(member.FirstSlot); j < skin.LODReferences.size(); ++j)
        {
            paths.push_back(skin.LODReferences[j]);
            requests.push_back({i, j});
        }
    }
    Engine::MeshBatch batch = Engine::MeshBatch::Load(GetRuntime().Assets(), GetRuntime().Jobs(), paths);

    // Each result goes to the skin and slot of its own request; a skin missing any mesh is left out.
    std::vector<bool> usable(count, true);
    const auto& results = batch.Results();
    for (size_t k = 0; k < requests.size(); ++k)
    {
        const Request& request = requests[k];
        // Comparing the paths makes sure a result that is out of step with its request is not put
        // into another skin.
        if (k >= results.size() || results[k].Path != paths[k] || !results[k].Succeeded())
        {
            Engine::Log::Error("[ActorSkinSetuper] Skin mesh '{}' did not load: {}", paths[k],
                               k < results.size() ? results[k].Error : "no result");
            usable[request.Skin] = false;
            continue;
        }
        (*records[request.Skin].LODMeshes)[request.Slot] = results[k].Loaded;
    }
    std::vector<ActorSkinRuntime> skins;
    for (size_t i = 0; i < count; ++i)
        if (usable[i])
            skins.push_back(records[i]);
    if (skins.empty())
    {
        Engine::Log::Error("[ActorSkinSetuper] Batch load of all LOD meshes failed");
        return;
    }
    // The results reference points into the batch, so it must not be used after this move.
    _loadedAssets.push_back(std::move(batch));

    std::vector<ActorSkinRuntime> copies;
    for (int index : SpreadSkins(static_cast<int>(skins.size()), static_cast<int>(modules.size())))
        copies.push_back(WithColors(skins[static_cast<size_t>(index)]));
    // A Fisher-Yates shuffle: each place, from the last down, swaps with a random one at or before
    // it. Who wears which skin becomes random, while the number of wearers per skin stays as
    // spread.
    for (size_t i = copies.size(); i > 1; --i)
        std::swap(copies[i - 1], copies[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(i)))]);
    for (size_t m = 0; m < modules.size(); ++m)
        modules[m]->Setup(copies[m], member.IsPolice);
    wardrobe.Skins = skins;
    wardrobe.Worn.assign(skins.size(), 0);
    // The shuffle changed the order but not the counts, so the same spread gives the right totals.
    for (int index : SpreadSkins(static_cast<int>(skins.size()), static_cast<int>(modules.size())))
        ++wardrobe.Worn[static_cast<size_t>(index)];
}

bool ActorSkinSetuper::Dress(ActorSkinModule& module)
{
    if (module.SkinRuntime() || module.IsSetup())
        return false;
    const bool police = module.GetSkinType() == SkinType::Police;
    Wardrobe& wardrobe = police ? _policeWardrobe : _regularWardrobe;
    if (wardrobe.Skins.empty())
        return false;
    // The first of equals wins: counts of 3, 2, 2 choose index 1 and become 3, 3, 2.
    size_t least =
        static_cast<size_t>(std::min_element(wardrobe.Worn.begin(), wardrobe.Worn.end()) - wardrobe.Worn.begin());
    ++wardrobe.Worn[least];
    module.Setup(WithColors(wardrobe.Skins[least]), police);
    return true;
}

} // namespace Velmora::Actors
