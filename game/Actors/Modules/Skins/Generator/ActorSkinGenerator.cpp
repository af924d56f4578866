/*
 * Plans character variants by combining body, head, hair and beard choices, and turns a variant's
 * indices back into mesh names. Standard fills the source lists with generated names;
 * GenerateAllVariants checks those lists, then builds the women followed by the men. A single
 * running id links the steps: it numbers the variant and also picks its hairstyle and beard. Heads
 * are drawn at random among those of the body's fat type, so the outcome also depends on the
 * generator's random state.
 */
#include "Actors/Modules/Skins/Generator/ActorSkinGenerator.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace Velmora::Actors
{

namespace
{
bool StartsWithIgnoringCase(const std::string& name, const std::string& prefix)
{
    if (name.size() < prefix.size())
        return false;
    // The casts to unsigned char are needed because tolower is undefined for negative values,
    // which a plain char may hold.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Gives an empty string for an index outside the list, so the mesh getters below report a missing
// part that way instead of reading out of bounds.
std::string At(const std::vector<std::string>& list, int index)
{
    if (index < 0 || index >= static_cast<int>(list.size()))
        return {};
    return list[static_cast<size_t>(index)];
}
} // namespace

const char* GenderName(Gender gender)
{
    return gender == Gender::Male ? "Male" : "Female";
}

const char* BodyFatTypeName(BodyFatType fatType)
{
    switch (fatType)
    {
    case BodyFatType::Thin:
        return "Thin";
    case BodyFatType::Medium:
        return "Medium";
    case BodyFatType::Fat:
        return "Fat";
    }
    // Reached if the value is none of the enumerators, for example after a cast from an integer.
    return "Thin";
}

// The normal build adds no suffix: a medium body is "Medium", its muscular form "Medium_Muscular".
std::string BodyConfiguration::GetBodyTypeName() const
{
    if (muscleType == MuscleType::Muscular)
        return fmt::format("{}_Muscular", BodyFatTypeName(fatType));
    return BodyFatTypeName(fatType);
}

std::string HeadConfiguration::GetHeadTypeName() const
{
    return fmt::format("Head_{}_{}", baseHeadIndex, BodyFatTypeName(fatType));
}

std::string CharacterVariant::GetVariantName() const
{
    std::string beard = beardIndex >= 0 ? fmt::format("_B{}", beardIndex) : std::string();
    // Variant 7, a thin woman with head 2 and hairstyle 1, becomes
    // "Char_007_Female_Thin_Head_2_Thin_H1"; a man with beard 3 gets "_B3" at the end. Ids are
    // padded to three digits, so names sort by id up to 999.
    return fmt::format("Char_{:03}_{}_{}_{}_H{}{}", variantId, GenderName(gender), bodyConfig.GetBodyTypeName(),
                       headConfig.GetHeadTypeName(), hairstyleIndex, beard);
}

std::string CharacterVariant::GetVarianNameShort() const
{
    // Base body 16 is the police body.
    const char* pool = bodyConfig.baseBodyIndex < 16 ? "Regular" : "Police";
    // Id 7 on a woman's body 15 gives "Regular_007_Female"; with body 16 it would be
    // "Police_007_Female".
    return fmt::format("{}_{:03}_{}", pool, variantId, GenderName(gender));
}

// Makes a generator whose source lists hold as many names as ValidateSourceMeshes asks of the
// heads, hairstyles and beards. The names follow fixed patterns; no mesh is loaded or looked up
// here.
ActorSkinGenerator ActorSkinGenerator::Standard()
{
    ActorSkinGenerator generator;
    std::vector<std::string> bodies;
    for (int i = 0; i < BASE_BODIES_COUNT; ++i)
    {
        bodies.push_back(fmt::format("Male_Body_{:02}", i));
        bodies.push_back(fmt::format("Female_Body_{:02}", i));
    }
    // Both genders go in as one mixed list and are split by name prefix. The order within a gender
    // is kept, which matters because baseBodyIndex is a position in the resulting list.
    generator.SortMeshesByGender(bodies);
    CharacterMeshes& m = generator.sourceMeshes;
    for (int i = 0; i < BASE_HEADS_COUNT; ++i)
    {
        m.maleBaseHeads.push_back(fmt::format("Male_Head_{}", i));
        m.femaleBaseHeads.push_back(fmt::format("Female_Head_{}", i));
    }
    for (int i = 0; i < HAIRSTYLES_COUNT; ++i)
    {
        m.maleHairstyles.push_back(fmt::format("Male_Hair_{}", i));
        m.femaleHairstyles.push_back(fmt::format("Female_Hair_{}", i));
    }
    for (int i = 0; i < BEARDS_COUNT; ++i)
        m.maleBeards.push_back(fmt::format("Male_Beard_{}", i));
    m.teeth = "Teeth";
    m.eyes = "Eyes";
    // Around the humanoid's own eye bone: wider-set and lower on the rounder heads, higher on women's.
    for (int i = 0; i < BASE_HEADS_COUNT; ++i)
    {
        // Head 2 has a spread of 0.006, which puts the man's left eye at x -0.051 and y 0.142. The
        // positions are stored under the head's mesh name, so renaming a head means renaming its
        // key as well.
        float spread = 0.003f * static_cast<float>(i);
        generator.HeadEyePosDict[m.maleBaseHeads[static_cast<size_t>(i)]] = {-0.045f - spread, 0.148f - spread, 0.115f};
        generator.HeadEyePosDict[m.femaleBaseHeads[static_cast<size_t>(i)]] = {-0.043f - spread, 0.153f - spread,
                                                                               0.114f};
    }
    return generator;
}

// Goes through all the checks instead of stopping at the first, so one run logs each shortage.
// Longer lists pass, and the teeth, the eyes and the eye positions are not checked.
bool ActorSkinGenerator::ValidateSourceMeshes() const
{
    const CharacterMeshes& m = sourceMeshes;
    bool valid = true;
    auto fail = [&valid](const std::string& message)
    {
        Engine::Log::Error("[ActorSkinGenerator] {}", message);
        valid = false;
    };
    if (static_cast<int>(m.maleBaseBodies.size()) < BASE_BODIES_COUNT)
        fail(fmt::format("Not enough male base bodies: {}/{}", m.maleBaseBodies.size(), BASE_BODIES_COUNT));
    if (static_cast<int>(m.femaleBaseBodies.size()) < BASE_BODIES_COUNT)
        fail(fmt::format("Not enough female base bodies: {}/{}", m.femaleBaseBodies.size(), BASE_BODIES_COUNT));
    if (static_cast<int>(m.maleBaseHeads.size()) < BASE_HEADS_COUNT ||
        static_cast<int>(m.femaleBaseHeads.size()) < BASE_HEADS_COUNT)
        fail(fmt::format("Not enough heads: M{}/F{} (need {} each)", m.maleBaseHeads.size(), m.femaleBaseHeads.size(),
                         BASE_HEADS_COUNT));
    if (static_cast<int>(m.maleHairstyles.size()) < HAIRSTYLES_COUNT ||
        static_cast<int>(m.femaleHairstyles.size()) < HAIRSTYLES_COUNT)
        fail(fmt::format("Not enough hairstyles: M{}/F{} (need {} each)", m.maleHairstyles.size(),
                         m.femaleHairstyles.size(), HAIRSTYLES_COUNT));
    if (static_cast<int>(m.maleBeards.size()) < BEARDS_COUNT)
        fail(fmt::format("Not enough male beards: {}/{}", m.maleBeards.size(), BEARDS_COUNT));
    return valid;
}

bool ActorSkinGenerator::GenerateAllVariants()
{
    // Cleared before the validation, so a failed run leaves no variants from an earlier one
    // behind.
    generatedVariants.clear();
    if (!ValidateSourceMeshes())
    {
        Engine::Log::Error("[ActorSkinGenerator] Source meshes validation failed!");
        return false;
    }
    // One counter runs through both calls, so ids are unique across genders. With 17 bodies the
    // women get 0 to 50 and the men 51 to 118; swapping the calls would change the ids and with
    // them the hair and beards.
    int variantId = 0;
    GenerateGenderVariants(Gender::Female, variantId);
    GenerateGenderVariants(Gender::Male, variantId);
    Engine::Log::Info("[ActorSkinGenerator] Generated {} character variants", generatedVariants.size());
    Engine::Log::Info("[ActorSkinGenerator] Total meshes created: {} (including LODs)", generatedVariants.size() * 3);
    LogGenerationStats();
    return true;
}

// Gives each body three fat types, and men a muscular form of the medium one as well. The order of
// this list decides the variant ids, so a new combination in the middle renumbers those after it.
std::vector<BodyConfiguration> ActorSkinGenerator::CreateBodyConfigurations(Gender gender) const
{
    std::vector<BodyConfiguration> configs;
    for (int body = 0; body < BASE_BODIES_COUNT; ++body)
        for (BodyFatType fat : {BodyFatType::Thin, BodyFatType::Medium, BodyFatType::Fat})
        {
            configs.push_back({body, fat, MuscleType::Normal});
            if (gender == Gender::Male && fat == BodyFatType::Medium)
                configs.push_back({body, BodyFatType::Medium, MuscleType::Muscular});
        }
    return configs;
}

std::vector<HeadConfiguration> ActorSkinGenerator::CreateHeadConfigurations() const
{
    std::vector<HeadConfiguration> configs;
    for (int head = 0; head < BASE_HEADS_COUNT; ++head)
        for (BodyFatType fat : {BodyFatType::Thin, BodyFatType::Medium, BodyFatType::Fat})
            configs.push_back({head, fat});
    return configs;
}

// Draws one head of the wanted fat type at random. If none matches, it draws from all heads, and
// an empty list gives a default configuration. Each draw advances _random, so an extra call
// changes the heads chosen after it.
HeadConfiguration ActorSkinGenerator::SelectMatchingHead(const std::vector<HeadConfiguration>& headConfigs,
                                                         BodyFatType bodyFatType)
{
    std::vector<const HeadConfiguration*> matching;
    for (const HeadConfiguration& head : headConfigs)
        if (head.fatType == bodyFatType)
            matching.push_back(&head);
    if (matching.empty())
        for (const HeadConfiguration& head : headConfigs)
            matching.push_back(&head);
    if (matching.empty())
        return {};
    // The list cannot be empty here, so the modulo is never by zero. The head is returned as a
    // copy, as the pointers refer to the caller's list.
    return *matching[_random() % matching.size()];
}

// Makes one variant for each body configuration, not for each pairing of body and head. The id is
// taken by reference and left at the next free number for the following gender.
void ActorSkinGenerator::GenerateGenderVariants(Gender gender, int& variantId)
{
    std::vector<BodyConfiguration> bodies = CreateBodyConfigurations(gender);
    std::vector<HeadConfiguration> heads = CreateHeadConfigurations();
    Engine::Log::Info("[ActorSkinGenerator] Creating {} body configs and {} head configs for {}", bodies.size(),
                      heads.size(), GenderName(gender));
    for (const BodyConfiguration& body : bodies)
    {
        CharacterVariant variant;
        variant.variantId = variantId;
        variant.gender = gender;
        variant.bodyConfig = body;
        variant.headConfig = SelectMatchingHead(heads, body.fatType);
        // Hair and beards take turns by id: with ten hairstyles and eight beards, id 53 gets
        // hairstyle 3 and beard 5. Women get -1, which GetVariantName reads as no beard.
        variant.hairstyleIndex = variantId % HAIRSTYLES_COUNT;
        variant.beardIndex = gender == Gender::Male ? variantId % BEARDS_COUNT : -1;
        generatedVariants.push_back(variant);
        ++variantId;
    }
}

void ActorSkinGenerator::LogGenerationStats() const
{
    // Men are counted and the rest are taken as women, so the two figures add up to the total.
    size_t male =
        static_cast<size_t>(std::count_if(generatedVariants.begin(), generatedVariants.end(),
                                          [](const CharacterVariant& v) { return v.gender == Gender::Male; }));
    size_t total = generatedVariants.size();
    Engine::Log::Info("[ActorSkinGenerator] === Generation Statistics ===");
    Engine::Log::Info("[ActorSkinGenerator] Total variants: {}", total);
    Engine::Log::Info("[ActorSkinGenerator] Male variants: {}", male);
    Engine::Log::Info("[ActorSkinGenerator] Female variants: {}", total - male);
    // The expected figures are written out, 17 × 4 = 68 and 17 × 3 = 51. They do not follow
    // BASE_BODIES_COUNT and have to be edited along with it.
    Engine::Log::Info("[ActorSkinGenerator] Expected male variants: {} (17 bodies × 4 valid combinations: "
                      "Thin+Normal, Medium+Normal, Medium+Muscular, Fat+Normal)",
                      68);
    Engine::Log::Info("[ActorSkinGenerator] Expected female variants: {} (17 bodies × 3 fat types)", 51);
    Engine::Log::Info("[ActorSkinGenerator] Total meshes (with LODs): {}", total * 3);
    Engine::Log::Info("[ActorSkinGenerator] === Body Type Distribution ===");
    // The map is ordered, so the groups are logged alphabetically, under keys such as
    // "Male_Medium_Muscular".
    std::map<std::string, int> groups;
    for (const CharacterVariant& v : generatedVariants)
        ++groups[fmt::format("{}_{}", GenderName(v.gender), v.bodyConfig.GetBodyTypeName())];
    for (const auto& [key, count] : groups)
        Engine::Log::Info("[ActorSkinGenerator] {}: {} variants", key, count);
}

// Returns the Gender value as an int so that -1 can stand for a name with no known prefix. Male
// prefixes are tried first, so a name that matches both lists counts as male.
int ActorSkinGenerator::DetermineMeshGender(const std::string& meshName) const
{
    for (const std::string& prefix : MaleBodyPrefix)
        if (StartsWithIgnoringCase(meshName, prefix))
            return static_cast<int>(Gender::Male);
    for (const std::string& prefix : FemaleBodyPrefix)
        if (StartsWithIgnoringCase(meshName, prefix))
            return static_cast<int>(Gender::Female);
    return -1;
}

// Replaces both body lists instead of adding to them. A mesh whose name has no known prefix is
// dropped without a message, and shows up later as a shortage in ValidateSourceMeshes.
void ActorSkinGenerator::SortMeshesByGender(const std::vector<std::string>& meshes)
{
    sourceMeshes.maleBaseBodies.clear();
    sourceMeshes.femaleBaseBodies.clear();
    for (const std::string& mesh : meshes)
    {
        int gender = DetermineMeshGender(mesh);
        if (gender == static_cast<int>(Gender::Male))
            sourceMeshes.maleBaseBodies.push_back(mesh);
        else if (gender == static_cast<int>(Gender::Female))
            sourceMeshes.femaleBaseBodies.push_back(mesh);
    }
}

// The gender picks the list and the index the entry, so the male and female lists must keep
// matching bodies at the same position.
std::string ActorSkinGenerator::GetBodyMesh(const CharacterVariant& variant) const
{
    return At(variant.gender == Gender::Male ? sourceMeshes.maleBaseBodies : sourceMeshes.femaleBaseBodies,
              variant.bodyConfig.baseBodyIndex);
}

std::string ActorSkinGenerator::GetHeadMesh(const CharacterVariant& variant) const
{
    return At(variant.gender == Gender::Male ? sourceMeshes.maleBaseHeads : sourceMeshes.femaleBaseHeads,
              variant.headConfig.baseHeadIndex);
}

std::string ActorSkinGenerator::GetHairstyleMesh(const CharacterVariant& variant) const
{
    return At(variant.gender == Gender::Male ? sourceMeshes.maleHairstyles : sourceMeshes.femaleHairstyles,
              variant.hairstyleIndex);
}

std::string ActorSkinGenerator::GetBeardMesh(const CharacterVariant& variant) const
{
    // Tested before the index, so a woman gets no beard even if her variant carries a valid
    // beardIndex.
    if (variant.gender == Gender::Female)
        return {};
    return At(sourceMeshes.maleBeards, variant.beardIndex);
}

} // namespace Velmora::Actors
