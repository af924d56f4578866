#pragma once
// Enumerates every character variant the generated skins are built from: base bodies, heads, hairstyles and
// beards by gender, fat type and muscle type, with stable names and statistics in the log. The source parts
// are named, not loaded; ActorSkinSetWriter turns the variants into skin sets. Used offline by
// tools/make-skins and by tests; single-threaded.

#include "engine/math/Vector.h"

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace Velmora::Actors
{

enum class Gender : int32_t
{
    Male = 0,
    Female = 1,
};

enum class BodyFatType : int32_t
{
    Thin = 0,
    Medium = 1,
    Fat = 2,
};

enum class MuscleType : int32_t
{
    Normal = 0,
    Muscular = 1,
};

const char* GenderName(Gender gender);
const char* BodyFatTypeName(BodyFatType fatType);

struct BodyConfiguration
{
    int baseBodyIndex = 0;
    BodyFatType fatType = BodyFatType::Thin;
    MuscleType muscleType = MuscleType::Normal;
    std::string GetBodyTypeName() const;
};

struct HeadConfiguration
{
    int baseHeadIndex = 0;
    BodyFatType fatType = BodyFatType::Thin;
    std::string GetHeadTypeName() const;
};

struct CharacterVariant
{
    int variantId = 0;
    Gender gender = Gender::Male;
    BodyConfiguration bodyConfig;
    HeadConfiguration headConfig;
    int hairstyleIndex = 0;
    int beardIndex = -1; // -1: none
    std::string GetVariantName() const;
    std::string GetVarianNameShort() const;
};

// The source parts by name; a name's prefix tells the gender of a base body.
struct CharacterMeshes
{
    std::vector<std::string> maleBaseBodies, femaleBaseBodies;
    std::vector<std::string> maleBaseHeads, femaleBaseHeads;
    std::vector<std::string> maleHairstyles, femaleHairstyles, maleBeards;
    std::string teeth, eyes;
};

class ActorSkinGenerator
{
public:
    static constexpr int BASE_BODIES_COUNT = 17;
    static constexpr int BASE_HEADS_COUNT = 3;
    static constexpr int HAIRSTYLES_COUNT = 9;
    static constexpr int BEARDS_COUNT = 10;

    std::vector<std::string> FemaleBodyPrefix{"Female", "Frmale"};
    std::vector<std::string> MaleBodyPrefix{"Male"};
    CharacterMeshes sourceMeshes;
    // Left eye position in head space, per head part name.
    std::map<std::string, Engine::Vector3> HeadEyePosDict;
    std::vector<CharacterVariant> generatedVariants;

    // The fixed source set the town's skins are built from: 17 bodies, 3 heads and 9 hairstyles per gender,
    // 10 beards, one eye position per head.
    static ActorSkinGenerator Standard();

    // False (after logging why) when the sources are short; the variants are then left empty.
    bool GenerateAllVariants();
    bool ValidateSourceMeshes() const;
    void GenerateGenderVariants(Gender gender, int& variantId);
    std::vector<BodyConfiguration> CreateBodyConfigurations(Gender gender) const;
    std::vector<HeadConfiguration> CreateHeadConfigurations() const;
    HeadConfiguration SelectMatchingHead(const std::vector<HeadConfiguration>& headConfigs, BodyFatType bodyFatType);
    void LogGenerationStats() const;

    void SortMeshesByGender(const std::vector<std::string>& meshes);
    // -1 for a name of neither gender.
    int DetermineMeshGender(const std::string& meshName) const;

    // Empty when the index is outside its list (or there is no beard).
    std::string GetBodyMesh(const CharacterVariant& variant) const;
    std::string GetHeadMesh(const CharacterVariant& variant) const;
    std::string GetHairstyleMesh(const CharacterVariant& variant) const;
    std::string GetBeardMesh(const CharacterVariant& variant) const;
    const std::string& GetEyesMesh() const { return sourceMeshes.eyes; }

private:
    // Fixed seed: the same sources always give the same variants, so regenerated content is identical.
    std::mt19937 _random{20261229u};
};

} // namespace Velmora::Actors
