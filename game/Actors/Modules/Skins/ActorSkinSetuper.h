#pragma once
// Dresses the scene's actors at start: picks distinct skins from the regular and the police skin sets, loads
// just their level-of-detail meshes in one batch per set, and gives every actor of each pool a copy with
// colours drawn from the palettes, the skins spread over the actors as evenly as they divide. Actors the pool
// hands out later are dressed from the same skins by Dress. Keeps the batches until it is destroyed. A scene
// component; main thread only.

#include "Actors/Modules/Skins/ActorSkinRuntime.h"
#include "Actors/Modules/Skins/SkinType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/assets/MeshBatch.h"

#include <string>
#include <vector>

namespace Velmora::Actors
{

class ActorSkinModule;
struct ActorSkin;

class ActorSkinSetuper final : public Engine::Behaviour
{
public:
    // Before the town's other starts, so what copies or reads an actor's meshes at start (the outlines) sees
    // the skins.
    static constexpr int ExecutionOrder = -100;

    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    void RandomizeRegularSkins();
    void RandomizePoliceSkins();
    void SetupPredefinedSkins();
    // Dresses an actor that is not dressed yet (one made after the start, such as a pooled one) in the least
    // worn skin of its set, with colours of its own; false when it already wears one or its set has none.
    bool Dress(ActorSkinModule& module);
    // Fills the module lists from the scene when the data names none: modules set by hand are predefined,
    // the others go by their skin type.
    void FindModules();

    // The skins each module of the pool wears, in module order; for tests and tools.
    static std::vector<int> SpreadSkins(int skinCount, int moduleCount);

    const std::vector<Engine::MeshBatch>& LoadedAssets() const { return _loadedAssets; }

private:
    struct Member
    {
        const std::string& Pool;
        int Count;
        std::vector<Engine::Ref<ActorSkinModule>>& Modules;
        int FirstSlot;
        bool IsPolice;
    };
    // The skins of one set loaded at start, and how many actors wear each.
    struct Wardrobe
    {
        std::vector<ActorSkinRuntime> Skins;
        std::vector<int> Worn;
    };
    void RandomizeSkins(const Member& member, Wardrobe& wardrobe);
    ActorSkinRuntime WithColors(const ActorSkinRuntime& skin) const;

    int _uniqueRegularSkins = 20;
    int _uniquePoliceSkins = 5;
    std::string _regularSkins = "skins/Regular";
    std::vector<Engine::Ref<ActorSkinModule>> _regularModules;
    std::string _policeSkins = "skins/Police";
    std::vector<Engine::Ref<ActorSkinModule>> _policeModules;
    std::vector<Engine::Ref<ActorSkinModule>> _predefinedModules;
    std::vector<Engine::Color> _skinColors;
    std::vector<Engine::Color> _hairColors;
    std::vector<Engine::Color> _eyeColors;
    std::vector<Engine::MeshBatch> _loadedAssets;
    Wardrobe _regularWardrobe;
    Wardrobe _policeWardrobe;
};

} // namespace Velmora::Actors
