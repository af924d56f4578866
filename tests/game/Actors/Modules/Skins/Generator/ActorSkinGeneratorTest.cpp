// The skin generator's variants from the standard parts (their ids, pools, names and statistics), its checks
// of short sources, and the committed skin content, which the generator must reproduce byte for byte.
#include "Actors/Modules/Skins/Generator/ActorSkinGenerator.h"
#include "Actors/Modules/Skins/Generator/ActorSkinSetWriter.h"

#include "engine/core/Log.h"
#include "engine/runtime/ContentDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Velmora::Actors;

TEST(ActorSkinGeneratorTest, TheStandardPartsGive119VariantsWomenFirstAndPoliceOnTheLastBody)
{
    ActorSkinGenerator generator = ActorSkinGenerator::Standard();
    Engine::LogCapture log;
    // Asserted rather than expected, because the checks below index into the list and would read
    // past its end if generation had failed.
    ASSERT_TRUE(generator.GenerateAllVariants());
    const auto& variants = generator.generatedVariants;
    ASSERT_EQ(variants.size(), 119u);
    int police = 0;
    for (size_t i = 0; i < variants.size(); ++i)
    {
        const CharacterVariant& v = variants[i];
        EXPECT_EQ(v.variantId, static_cast<int>(i));
        // Ids 0 to 50 are the 51 women and 51 to 118 the 68 men, which adds up to the 119 asserted
        // above.
        EXPECT_EQ(v.gender, i <= 50 ? Gender::Female : Gender::Male) << i;
        EXPECT_EQ(v.headConfig.fatType, v.bodyConfig.fatType) << "a head of the body's build";
        // Comparing the two booleans checks both directions: body 16 must give a Police_ name, and
        // no other body may give one.
        EXPECT_EQ(v.GetVarianNameShort().starts_with("Police_"), v.bodyConfig.baseBodyIndex == 16);
        police += v.bodyConfig.baseBodyIndex == 16 ? 1 : 0;
    }
    EXPECT_EQ(police, 7) << "three women and four men";
    // Index 51 is the first man, so this pins the hair and beard with which the men's run starts.
    EXPECT_EQ(variants[51].hairstyleIndex, 6);
    EXPECT_EQ(variants[51].beardIndex, 1);
    EXPECT_EQ(variants[52].bodyConfig.GetBodyTypeName(), "Medium");
    EXPECT_EQ(variants[53].bodyConfig.GetBodyTypeName(), "Medium_Muscular");
    EXPECT_TRUE(log.Contains("Generated 119 character variants"));
    // Three meshes are counted for each variant: 119 * 3 = 357.
    EXPECT_TRUE(log.Contains("Total meshes (with LODs): 357"));
    EXPECT_TRUE(log.Contains("Male_Medium_Muscular: 17 variants"));
}

TEST(ActorSkinGeneratorTest, VariantsAreNamedByTheirParts)
{
    // A beard index of -1 means no beard, so the long name ends at H5 with no B part. The id is
    // padded to three digits, and the Normal muscle type adds no word.
    CharacterVariant woman{5, Gender::Female, {5, BodyFatType::Thin, MuscleType::Normal}, {2, BodyFatType::Thin}, 5,
                           -1};
    EXPECT_EQ(woman.GetVariantName(), "Char_005_Female_Thin_Head_2_Thin_H5");
    EXPECT_EQ(woman.GetVarianNameShort(), "Regular_005_Female");
    // Body 16 turns the short name's prefix from Regular to Police, while the long name carries no
    // such mark. Beard 8 appends _B8.
    CharacterVariant officer{118, Gender::Male, {16, BodyFatType::Fat, MuscleType::Normal}, {0, BodyFatType::Fat}, 1,
                             8};
    EXPECT_EQ(officer.GetVariantName(), "Char_118_Male_Fat_Head_0_Fat_H1_B8");
    EXPECT_EQ(officer.GetVarianNameShort(), "Police_118_Male");
}

TEST(ActorSkinGeneratorTest, BodiesSortByTheirNamesPrefixWhateverItsCase)
{
    ActorSkinGenerator generator;
    struct Case
    {
        const char* Name;
        int Gender;
    };
    // The prefix spelt "frmale" must count as female too, and a name with neither prefix gives -1.
    for (Case c : {Case{"frmale_body_3", 1}, Case{"FEMALE_Body", 1}, Case{"male_body_1", 0}, Case{"Body_7", -1}})
        EXPECT_EQ(generator.DetermineMeshGender(c.Name), c.Gender) << c.Name;
    // Each list is compared whole, so "Tree" must land in neither, and the names must keep their
    // spelling and their order.
    generator.SortMeshesByGender({"Male_A", "Frmale_B", "Tree", "female_C"});
    EXPECT_EQ(generator.sourceMeshes.maleBaseBodies, (std::vector<std::string>{"Male_A"}));
    EXPECT_EQ(generator.sourceMeshes.femaleBaseBodies, (std::vector<std::string>{"Frmale_B", "female_C"}));
}

TEST(ActorSkinGeneratorTest, ShortSourcesAreNamedAndNothingIsGenerated)
{
    ActorSkinGenerator generator = ActorSkinGenerator::Standard();
    // One body fewer leaves 16 of 17, and the beards are cut to 4 of 10. Both shortages must be
    // logged in a single run, so the validation may not stop at the first one it finds.
    generator.sourceMeshes.femaleBaseBodies.pop_back();
    generator.sourceMeshes.maleBeards.resize(4);
    Engine::LogCapture log;
    EXPECT_FALSE(generator.GenerateAllVariants());
    EXPECT_TRUE(log.Contains("Not enough female base bodies: 16/17"));
    EXPECT_TRUE(log.Contains("Not enough male beards: 4/10"));
    EXPECT_FALSE(log.Contains("Not enough heads"));
    EXPECT_TRUE(log.Contains("Source meshes validation failed!"));
    EXPECT_TRUE(generator.generatedVariants.empty());
}

TEST(ActorSkinGeneratorTest, TheCommittedSkinsAreWhatTheGeneratorMakes)
{
    ActorSkinGenerator generator = ActorSkinGenerator::Standard();
    ASSERT_TRUE(generator.GenerateAllVariants());
    const auto files = ActorSkinSetWriter::Build(generator);
    const std::filesystem::path content = Engine::BuiltInContentDirectory();
    for (const auto& [path, text] : files)
    {
        // Binary mode keeps line endings untranslated, which a byte for byte comparison depends
        // on.
        std::ifstream file(content / path, std::ios::binary);
        ASSERT_TRUE(file) << path << " is not committed; run build/bin/make_skins";
        std::stringstream committed;
        committed << file.rdbuf();
        // Comparing inside EXPECT_TRUE keeps a failure from printing both whole texts, as
        // EXPECT_EQ would.
        EXPECT_TRUE(committed.str() == text) << path << " differs from what the generator makes";
    }
    size_t onDisk = 0;
    // The loop above finds missing or differing files; this one goes the other way and finds files
    // on disk that the generator does not make.
    for (const char* folder : {"skins", "meshes/skins"})
        for (const auto& entry : std::filesystem::directory_iterator(content / folder))
        {
            ++onDisk;
            EXPECT_TRUE(files.contains(std::string(folder) + "/" + entry.path().filename().string()))
                << entry.path() << " is left over";
        }
    // A generated file placed outside these two folders would pass both loops but leave this count
    // short.
    EXPECT_EQ(onDisk, files.size());
}
