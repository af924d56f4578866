/*
 * Build walks the generator's variants once. For each one it derives a look key, makes the mesh
 * text for every level of detail whose path is not in the map yet, and appends a skin record to
 * the regular or the police list. Variants that share a look therefore share mesh files, while
 * each keeps its own record. Write calls Build before it touches the disk, so the whole content is
 * in memory when the old folders are removed.
 */
#include "Actors/Modules/Skins/Generator/ActorSkinSetWriter.h"

#include "Actors/Modules/Skins/Generator/ActorSkinGenerator.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <numbers>
#include <vector>

namespace Velmora::Actors
{

namespace
{
// The humanoid's head sphere in head space, and how far the hair stands off it.
constexpr float kCentreY = 0.12f;
constexpr float kRadiusX = 0.12f, kRadiusY = 0.14f, kRadiusZ = 0.13f;
// Both tables are indexed by level of detail and need LodCount entries: a missing one would be
// zero, and AddGrid divides by these counts.
constexpr int kSegments[ActorSkinSetWriter::LodCount] = {16, 12, 8, 6};
constexpr int kRings[ActorSkinSetWriter::LodCount] = {8, 6, 4, 3};

struct MeshText
{
    // Comma-joined elements without the outer brackets, which Json adds, so several grids can be
    // appended to one mesh.
    std::string positions, normals, triangles;
    int vertices = 0;

    // A grid of (rows + 1) x (columns + 1) points on the head's shell at polar angle theta(u, v) and azimuth
    // phi(u, v) from the face's forward axis, `lift` outside the head.
    template <typename Theta, typename Phi>
    void AddGrid(int rows, int columns, float lift, float widen, Theta theta, Phi phi)
    {
        // Indices start after the vertices of earlier grids; the beard relies on this, as it
        // follows the hair in the same mesh.
        int first = vertices;
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c)
            {
                float u = static_cast<float>(r) / static_cast<float>(rows);
                float v = static_cast<float>(c) / static_cast<float>(columns);
                float t = theta(u, v), p = phi(u, v);
                // Polar angle 0 points up (+y) and azimuth 0 points forward (+z), so 90 degrees
                // and 0 give the normal (0, 0, 1).
                float nx = std::sin(t) * std::sin(p), ny = std::cos(t), nz = std::sin(t) * std::cos(p);
                // `widen` scales x alone: a fatter head gets broader hair, not taller or deeper
                // hair.
                float x = nx * kRadiusX * lift * widen, y = kCentreY + ny * kRadiusY * lift, z = nz * kRadiusZ * lift;
                positions += fmt::format("{}[{:.3f},{:.3f},{:.3f}]", vertices ? "," : "", x, y, z);
                normals += fmt::format("{}[{:.3f},{:.3f},{:.3f}]", vertices ? "," : "", nx, ny, nz);
                ++vertices;
            }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
            {
                // Corners of one cell: a and b on this row, d and e below them. With 16 columns,
                // first = 0, r = 1 and c = 2, a = 19, b = 20, d = 36 and e = 37, giving triangles
                // 19,36,20 and 20,36,37.
                int a = first + r * (columns + 1) + c, b = a + 1, d = a + columns + 1, e = d + 1;
                triangles += fmt::format("{}{},{},{},{},{},{}", triangles.empty() ? "" : ",", a, d, b, b, d, e);
            }
    }

    std::string Json() const
    {
        return "{\"positions\":[" + positions + "],\"normals\":[" + normals + "],\"triangles\":[" + triangles + "]}\n";
    }
};

float Widen(BodyFatType fat)
{
    // Uses the enum's numeric order: thin 1.0, medium 1.05, fat 1.1.
    return 1.0f + 0.05f * static_cast<float>(fat);
}

// The hair (and for men the beard) of one look at one level of detail.
std::string LookMesh(const CharacterVariant& v, int lod)
{
    constexpr float pi = std::numbers::pi_v<float>;
    const int segments = kSegments[lod], rings = kRings[lod];
    const float widen = Widen(v.headConfig.fatType);
    const int h = v.hairstyleIndex;
    const bool female = v.gender == Gender::Female;
    // Hair line over the brow, and down the back: longer for women, by style.
    const float front = (44.0f + 6.0f * static_cast<float>(h % 3)) * pi / 180.0f;
    // Integer division groups the styles in threes: styles 0 to 8 end at 115, 125 or 135 degrees
    // for women and at 85, 93 or 101 for men.
    const float back =
        (female ? 115.0f + 10.0f * static_cast<float>(h / 3) : 85.0f + 8.0f * static_cast<float>(h / 3)) * pi / 180.0f;
    const float lift = 1.05f + 0.025f * static_cast<float>(h % 4);
    MeshText mesh;
    mesh.AddGrid(
        rings, segments, lift, widen,
        [&](float u, float w)
        {
            float phi = (w * 2.0f - 1.0f) * pi;
            // Blend is 0 at the face, 0.5 at the sides and 1 at the back. A woman's style 4 has
            // front 50 and back 125 degrees, so its edge lies at 87.5 degrees over the ears.
            float blend = (1.0f - std::cos(phi)) * 0.5f;
            return u * (front + (back - front) * blend);
        },
        [&](float, float w) { return (w * 2.0f - 1.0f) * pi; });
    if (v.beardIndex >= 0)
    {
        // Beard 7 runs from 96 to 138 degrees and reaches 42 degrees to either side of the face.
        // Its lift of 1.03 stays under the smallest hair lift, 1.05.
        const int b = v.beardIndex;
        const float top = (100.0f - 2.0f * static_cast<float>(b % 5)) * pi / 180.0f;
        const float bottom = top + (14.0f + 4.0f * static_cast<float>(b)) * pi / 180.0f;
        const float side = (30.0f + 6.0f * static_cast<float>(b % 5)) * pi / 180.0f;
        mesh.AddGrid(
            std::max(1, rings / 2), std::max(2, segments / 2), 1.03f, widen,
            [&](float u, float) { return top + (bottom - top) * u; },
            [&](float, float w) { return (w * 2.0f - 1.0f) * side; });
    }
    return mesh.Json();
}

// Must contain every variant field LookMesh reads, since Build makes only one mesh per key; a
// field missing here would give different looks the same file. Body and head indices are left out
// because they do not shape the mesh.
std::string LookKey(const CharacterVariant& v)
{
    std::string beard = v.beardIndex >= 0 ? fmt::format("_B{}", v.beardIndex) : std::string();
    return fmt::format("{}_H{}{}_{}", GenderName(v.gender), v.hairstyleIndex, beard,
                       BodyFatTypeName(v.headConfig.fatType));
}

double Round4(float value)
{
    // Rounded as a double so that the JSON shows 0.15 and not the widened float's
    // 0.1500000059604645.
    return std::round(static_cast<double>(value) * 10000.0) / 10000.0;
}
} // namespace

std::map<std::string, std::string> ActorSkinSetWriter::Build(const ActorSkinGenerator& generator)
{
    std::map<std::string, std::string> files;
    // The ordered JSON type writes keys in the order they are inserted, so reordering the
    // assignments below changes the output bytes.
    nlohmann::ordered_json regular = nlohmann::ordered_json::array();
    nlohmann::ordered_json police = nlohmann::ordered_json::array();
    for (const CharacterVariant& v : generator.generatedVariants)
    {
        const std::string key = LookKey(v);
        nlohmann::ordered_json references = nlohmann::ordered_json::array();
        for (int lod = 0; lod < LodCount; ++lod)
        {
            std::string path = fmt::format("meshes/skins/{}_LOD{}", key, lod);
            if (!files.contains(path + ".json"))
                files[path + ".json"] = LookMesh(v, lod);
            // References carry no extension, unlike the keys of `files`.
            references.push_back(path);
        }
        // Stands in when the variant's head has no entry in the eye table.
        Engine::Vector3 eye{-0.045f, 0.15f, 0.115f};
        if (auto it = generator.HeadEyePosDict.find(generator.GetHeadMesh(v)); it != generator.HeadEyePosDict.end())
            eye = it->second;
        // Base bodies 0 to 15 go to the regular set; index 16, the last of the 17, goes to the
        // police set.
        nlohmann::ordered_json skin;
        skin["name"] = v.GetVarianNameShort();
        skin["variant"] = v.GetVariantName();
        skin["IsMale"] = v.gender == Gender::Male;
        skin["LeftEyeBonePos"] = {Round4(eye.x), Round4(eye.y), Round4(eye.z)};
        skin["LODReferences"] = references;
        (v.bodyConfig.baseBodyIndex < 16 ? regular : police).push_back(skin);
    }
    // Added after the loop, so both set files exist even without variants, each then holding an
    // empty list.
    files["skins/Regular.json"] = nlohmann::ordered_json{{"skins", regular}}.dump(1) + "\n";
    files["skins/Police.json"] = nlohmann::ordered_json{{"skins", police}}.dump(1) + "\n";
    return files;
}

bool ActorSkinSetWriter::Write(const ActorSkinGenerator& generator, const std::filesystem::path& contentRoot,
                               std::string& error)
{
    std::map<std::string, std::string> files = Build(generator);
    // Errors from removing and creating folders are not checked themselves; a folder that could
    // not be made shows up when its file fails to open. The first failure ends the run and leaves
    // the files written so far.
    std::error_code ec;
    std::filesystem::remove_all(contentRoot / "meshes" / "skins", ec);
    std::filesystem::remove_all(contentRoot / "skins", ec);
    for (const auto& [path, text] : files)
    {
        std::filesystem::path target = contentRoot / path;
        std::filesystem::create_directories(target.parent_path(), ec);
        // Binary mode keeps newlines untranslated, so the bytes match on every platform.
        std::ofstream out(target, std::ios::binary);
        out << text;
        if (!out)
        {
            error = "cannot write " + target.string();
            return false;
        }
    }
    return true;
}

} // namespace Velmora::Actors
