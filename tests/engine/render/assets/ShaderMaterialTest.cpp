/*
 * Exercises shaders, materials, meshes, textures and scene components together, mostly through the
 * asset store of a runtime that each test gets anew. Descriptions in JSON are turned into objects,
 * whose values are then read back, while faulty descriptions must give null and a reason. Loading
 * by path follows other rules: a missing material or shader gives a shared error object, a missing
 * mesh or texture gives null. Identity is checked by comparing pointers, since loaded, built-in
 * and tinted assets are meant to be shared.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/assets/Texture2D.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Light.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/SceneSerializer.h"

#include <gtest/gtest.h>

using namespace Engine;
using nlohmann::json;

namespace
{
// Takes the base by value, so the caller's object stays as it was. Keys in extra are added or
// replace those of the same name: With(pass, {{"cull", "Sideways"}}) has both files and a cull
// mode.
json With(json base, const json& extra)
{
    base.update(extra);
    return base;
}

// Serves as the file reader for shader descriptions. It knows two paths and reports any other,
// such as "gone.frag", as missing by returning no value.
std::optional<std::string> Sources(const std::string& path)
{
    if (path == "a.vert" || path == "a.frag")
        return std::string("void main() {}");
    return std::nullopt;
}
} // namespace

class ShaderMaterialTest : public ::testing::Test
{
protected:
    // Returns the store of this fixture's runtime, so repeated calls within a test see the same
    // cached assets.
    RenderAssets& Assets() { return RenderWorld::Of(_runtime).Assets(); }

    // Must stay above the runtime: members are destroyed in reverse order, so the clock outlives
    // the runtime that was given its address.
    ManualClock _clock;
    Runtime _runtime{RuntimeOptions{}, &_clock};
};

TEST_F(ShaderMaterialTest, PropertyIdsAreStableAndDistinct)
{
    int color = Shader::PropertyToID("_BaseColor");
    EXPECT_EQ(Shader::PropertyToID("_BaseColor"), color);
    EXPECT_NE(Shader::PropertyToID("_BaseMap"), color);
    EXPECT_EQ(Shader::IDToName(color), "_BaseColor");
    // An id that was never handed out gives an empty name.
    EXPECT_EQ(Shader::IDToName(-4), "");
}

TEST_F(ShaderMaterialTest, ShaderDescriptionsWithFaultsAreRefusedWithAReason)
{
    // Valid by itself, so a case built on it fails only because of what it adds.
    const json pass = {{"vertex", "a.vert"}, {"fragment", "a.frag"}};
    // Reason is a word or phrase that has to occur somewhere in the error text.
    struct Case
    {
        const char* Name;
        json Description;
        const char* Reason;
    };
    // Integer properties are checked before conversion: 1e30 does not fit an int and 2.5 would
    // lose its fraction, so both are refused instead of being rounded or clamped.
    const Case cases[] = {
        {"not an object", json::array(), "object"},
        {"no passes", json::object(), "passes"},
        {"empty passes", {{"passes", json::array()}}, "passes"},
        {"pass without files", {{"passes", {{{"vertex", "a.vert"}}}}}, "fragment"},
        {"missing file", {{"passes", {{{"vertex", "a.vert"}, {"fragment", "gone.frag"}}}}}, "gone.frag"},
        {"bad cull", {{"passes", {With(pass, {{"cull", "Sideways"}})}}}, "cull"},
        {"bad blend", {{"passes", {With(pass, {{"blend", {"One"}}})}}}, "blend"},
        {"bad stencil", {{"passes", {With(pass, {{"stencil", 3}})}}}, "stencil"},
        {"bad property", {{"properties", {{"_X", {{"type", "Quaternion"}}}}}, {"passes", {pass}}}, "Quaternion"},
        {"int property out of range",
         {{"properties", {{"_N", {{"type", "Int"}, {"value", 1e30}}}}}, {"passes", {pass}}},
         "property '_N': 1e+30 is outside"},
        {"int property with a fraction",
         {{"properties", {{"_N", {{"type", "Int"}, {"value", 2.5}}}}}, {"passes", {pass}}},
         "property '_N': expected a whole number, got 2.5"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_EQ(Shader::FromDescription("T", c.Description, &Sources, error), nullptr) << c.Name;
        EXPECT_NE(error.find(c.Reason), std::string::npos) << c.Name << ": " << error;
    }
    std::string error;
    // A render state may name a property in square brackets instead of a fixed mode. Its value
    // then comes from the material, so the pass keeps the property's id.
    json good = {{"renderQueue", 3000},
                 {"properties", {{"_Cull", {{"type", "Float"}, {"value", 0}}}}},
                 {"passes", {With(pass, {{"cull", "[_Cull]"}, {"blend", {"SrcAlpha", "OneMinusSrcAlpha"}}})}}};
    auto shader = Shader::FromDescription("T", good, &Sources, error);
    ASSERT_TRUE(shader) << error;
    EXPECT_EQ(shader->RenderQueue(), 3000);
    const RenderState& state = shader->GetPass(0).State;
    EXPECT_EQ(state.Cull.PropertyId, Shader::PropertyToID("_Cull"));
    EXPECT_TRUE(state.Blend);
    // State values are held as floats, hence the cast of the enum.
    EXPECT_EQ(state.DstBlend.Value, static_cast<float>(BlendMode::OneMinusSrcAlpha));
    // The description gives its pass no name, yet it is found as "Forward".
    EXPECT_EQ(shader->FindPass("Forward"), 0);
}

TEST_F(ShaderMaterialTest, MaterialDescriptionsFillTheirProperties)
{
    std::string error;
    // Covers the forms a value can take: hex colour, list of numbers, single number and texture
    // name.
    json description = {
        {"shader", "Lit"},
        {"properties",
         {{"_BaseColor", "#FF8000"}, {"_EmissionColor", {0.1, 0.2, 0.3}}, {"_Cull", 0}, {"_BaseMap", "black"}}},
        {"keywords", {"_EMISSION"}},
        {"renderQueue", 2450}};
    auto material = Assets().MaterialFromDescription(description, "Test", error);
    ASSERT_TRUE(material) << error;
    Color c = material->GetColor("_BaseColor");
    // The green part of #FF8000 is 0x80, so 128 / 255, about 0.502. Without alpha digits the
    // colour is opaque.
    EXPECT_NEAR(c.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(c.a, 1.0f);
    // Three numbers are enough for a colour; the fourth component becomes 1.
    EXPECT_EQ(material->GetVector(Shader::PropertyToID("_EmissionColor")), Vector4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(material->GetFloat("_Cull"), 0.0f);
    EXPECT_EQ(material->GetTexture(Shader::PropertyToID("_BaseMap")), Assets().BuiltinTexture("black"));
    EXPECT_TRUE(material->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(material->RenderQueue(), 2450);
    EXPECT_TRUE(material->HasVector(Shader::PropertyToID("_BaseColor")));
    // The property is set, but as a float, so it does not count as a vector.
    EXPECT_FALSE(material->HasVector(Shader::PropertyToID("_Cull")));
    // Defaults come from the shader for values the material does not set.
    EXPECT_EQ(material->GetVector(Shader::PropertyToID("_BaseMap_ST")), Vector4(1, 1, 0, 0));

    // In order: no shader, an unknown shader, a hex colour that is too short, a missing texture,
    // and text among the numbers of a colour. An unknown shader is an error here, while FindShader
    // answers it with the error shader.
    const json bad[] = {
        json::object(),
        {{"shader", "NoSuchShader"}},
        {{"shader", "Lit"}, {"properties", {{"_BaseColor", "#12"}}}},
        {{"shader", "Lit"}, {"properties", {{"_BaseMap", "textures/none"}}}},
        {{"shader", "Lit"}, {"properties", {{"_BaseColor", {1, "x", 0}}}}},
    };
    LogCapture log;
    for (const json& d : bad)
    {
        // Emptied each time, so the check below sees only the reason for this description.
        error.clear();
        EXPECT_EQ(Assets().MaterialFromDescription(d, "Bad", error), nullptr) << d.dump();
        EXPECT_FALSE(error.empty()) << d.dump();
    }
}

TEST_F(ShaderMaterialTest, MissingAssetsGiveTheErrorMaterialAndLogOnce)
{
    LogCapture log;
    auto first = Assets().LoadMaterial("materials/DoesNotExist");
    // The second request for a missing path must give the same material without logging again.
    auto second = Assets().LoadMaterial("materials/DoesNotExist");
    EXPECT_EQ(first, Assets().ErrorMaterial());
    EXPECT_EQ(second, first);
    EXPECT_EQ(log.Count("[RenderAssets] material 'materials/DoesNotExist'"), 1);
    EXPECT_EQ(Assets().FindShader("Nope"), Assets().ErrorShader());
    // Meshes and textures have no error object, so callers have to check these results for null.
    EXPECT_EQ(Assets().LoadMesh("meshes/Nope"), nullptr);
    EXPECT_EQ(Assets().LoadTexture("textures/Nope"), nullptr);
    EXPECT_NE(Assets().LoadMaterial("materials/Ground"), Assets().ErrorMaterial());
    // Loading a path twice gives the same object, so a change to it is seen by everyone who uses
    // it.
    EXPECT_EQ(Assets().LoadMaterial("materials/Ground"), Assets().LoadMaterial("materials/Ground"));
}

TEST_F(ShaderMaterialTest, MaterialCopiesAreIndependent)
{
    Material original(Assets().FindShader("Unlit"), "Original");
    original.SetColor("_BaseColor", Color::Red());
    original.EnableKeyword("B");
    original.EnableKeyword("A");
    // B is enabled already, so this adds nothing and does not move it: the list stays in the order
    // of first enabling, B then A.
    original.EnableKeyword("B");
    original.SetTextureScale("_BaseMap", {2.0f, 3.0f});
    original.SetTextureOffset("_BaseMap", {0.5f, 0.0f});
    // Everything set so far must be carried over, and the two changes to the copy below must not
    // reach the original.
    Material copy(original);
    copy.SetColor("_BaseColor", Color::Blue());
    copy.DisableKeyword("B");
    EXPECT_EQ(original.GetColor("_BaseColor"), Color::Red());
    EXPECT_EQ(original.ShaderKeywords(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(copy.ShaderKeywords(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(copy.GetTextureScale("_BaseMap"), Vector2(2.0f, 3.0f));
    // Scale and offset share one vector: scale (2, 3) in x and y, offset (0.5, 0) in z and w.
    EXPECT_EQ(copy.GetVector(Shader::PropertyToID("_BaseMap_ST")), Vector4(2.0f, 3.0f, 0.5f, 0.0f));
}

TEST_F(ShaderMaterialTest, TintsOfOneSourceAndColourAreSharedAndLeaveTheSourceAlone)
{
    std::shared_ptr<Material> skin = Assets().LoadMaterial("materials/ActorSkinA");
    // Remembered before tinting, to show later that the shared source material keeps its colour.
    const Color original = skin->GetColor("_BaseColor");
    const Color dark(0.4f, 0.27f, 0.19f, 1.0f);
    // Source, property and colour together identify a tint; the same three give the same material.
    std::shared_ptr<Material> a = Assets().TintedMaterial(skin, "_BaseColor", dark);
    std::shared_ptr<Material> b = Assets().TintedMaterial(skin, "_BaseColor", dark);
    std::shared_ptr<Material> red = Assets().TintedMaterial(skin, "_BaseColor", Color::Red());
    EXPECT_EQ(a, b) << "one material per colour";
    EXPECT_NE(a, red);
    EXPECT_NE(a, skin);
    EXPECT_EQ(a->GetColor("_BaseColor"), dark);
    EXPECT_EQ(red->GetColor("_BaseColor"), Color::Red());
    EXPECT_EQ(skin->GetColor("_BaseColor"), original);
    // A tint is a copy of its source, so it takes over the instancing flag and the name, with a
    // suffix.
    EXPECT_EQ(a->GetName(), skin->GetName() + " (Instance)");
    EXPECT_EQ(a->EnableInstancing(), skin->EnableInstancing());
    // Re-tinting a tint starts from its source; another property or source is another material.
    EXPECT_EQ(Assets().TintedMaterial(red, "_BaseColor", dark), a);
    EXPECT_NE(Assets().TintedMaterial(skin, "_EmissionColor", dark), a);
    EXPECT_NE(Assets().TintedMaterial(Assets().LoadMaterial("materials/ActorSkinB"), "_BaseColor", dark), a);
    // A null source gives null, not an error material.
    EXPECT_EQ(Assets().TintedMaterial(nullptr, "_BaseColor", dark), nullptr);

    // Held by nobody, a tint goes; asked again, it is made afresh with the same colour.
    std::weak_ptr<Material> gone = a;
    // Both pointers hold the same material, so both must be released before it can expire. That it
    // does expire shows that the store itself does not keep tints alive.
    a.reset();
    b.reset();
    EXPECT_TRUE(gone.expired());
    std::shared_ptr<Material> again = Assets().TintedMaterial(skin, "_BaseColor", dark);
    EXPECT_EQ(again->GetColor("_BaseColor"), dark);
    // Holds only while the new tint is in use; the pointer above keeps it alive for this
    // comparison.
    EXPECT_EQ(Assets().TintedMaterial(skin, "_BaseColor", dark), again);
}

TEST_F(ShaderMaterialTest, MeshesLoadFromDescriptionsAndRefuseBadOnes)
{
    std::string error;
    // Positions are one triple per vertex, while the uvs here are a flat list of two numbers per
    // vertex.
    json good = {
        {"positions", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}}, {"triangles", {0, 1, 2}}, {"uvs", {0, 0, 0, 1, 1, 1}}};
    auto mesh = RenderAssets::MeshFromDescription(good, "Tri", error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->VertexCount(), 3);
    // The edges from the first vertex are (0, 1, 0) and (1, 1, 0); their cross product is (0, 0,
    // -1), so a clockwise triangle faces towards negative z.
    EXPECT_NEAR(mesh->GetNormals()[0].z, -1.0f, 1e-5f) << "normals made from the clockwise winding";

    LogCapture log;
    // In order: no positions, a position of two numbers, indices past the only vertex, one normal
    // for three vertices, and no triangles. The last index is 2^32 + 2, so it must be checked
    // before it is narrowed to 32 bits.
    const json bad[] = {
        {{"triangles", {0, 1, 2}}},
        {{"positions", {{0, 0}}}, {"triangles", {0}}},
        {{"positions", {{0, 0, 0}}}, {"triangles", {0, 1, 2}}},
        {{"positions", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}}, {"triangles", {0, 1, 2}}, {"normals", {{0, 0, 1}}}},
        {{"positions", {{0, 0, 0}}}},
        // Would wrap round to index 2.
        {{"positions", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}}, {"triangles", {0, 1, 4294967298}}},
    };
    for (const json& d : bad)
    {
        error.clear();
        EXPECT_EQ(RenderAssets::MeshFromDescription(d, "Bad", error), nullptr) << d.dump();
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(ShaderMaterialTest, SceneDataConfiguresRenderComponents)
{
    // Two root objects, so that one document covers the mesh, light and camera components.
    json document = {{"objects",
                      {{{"id", 1},
                        {"name", "Lamp"},
                        {"components",
                         {{{"type", "MeshFilter"}, {"primitive", "Sphere"}},
                          {{"type", "MeshRenderer"}, {"materials", {"materials/Ground", "materials/Street"}}},
                          {{"type", "Light"}, {"lightType", "Point"}, {"intensity", 2.5}, {"range", 7}}}}},
                       {{"id", 2},
                        {"name", "Eye"},
                        {"components",
                         {{{"type", "Camera"},
                           {"fieldOfView", 40},
                           {"clearFlags", "SolidColor"},
                           {"backgroundColor", "#336699"},
                           {"rect", {0, 0, 0.5, 1}}}}}}}}};
    Scene& scene = _runtime.Scenes().PersistentScene();
    auto roots = SceneSerializer::Instantiate(document, "inline", scene, nullptr, _runtime.Assets());
    // The checks below index the roots in document order, so the test stops here if the number is
    // wrong.
    ASSERT_EQ(roots.size(), 2u);
    auto* renderer = roots[0]->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->MaterialCount(), 2);
    EXPECT_EQ(renderer->SharedMaterial(), Assets().LoadMaterial("materials/Ground"));
    // Primitives are shared too: the component refers to the store's own sphere.
    EXPECT_EQ(roots[0]->GetComponent<MeshFilter>()->SharedMesh(), Assets().Primitive(PrimitiveType::Sphere));
    // The renderer takes its bounds from the mesh of the MeshFilter on the same object; the
    // built-in sphere has a diameter of 1.
    EXPECT_NEAR(renderer->GetBounds().Size().x, 1.0f, 1e-4f);
    auto* light = roots[0]->GetComponent<Light>();
    EXPECT_EQ(light->GetType(), LightType::Point);
    EXPECT_EQ(light->GetIntensity(), 2.5f);
    auto* camera = roots[1]->GetComponent<Camera>();
    EXPECT_EQ(camera->FieldOfView(), 40.0f);
    EXPECT_EQ(camera->ClearFlags(), CameraClearFlags::SolidColor);
    EXPECT_EQ(camera->GetRect().width, 0.5f);

    const json badPrimitive = {
        {"objects", {{{"id", 1}, {"name", "X"}, {"components", {{{"type", "MeshFilter"}, {"primitive", "Teapot"}}}}}}}};
    // Scene data is stricter than LoadMaterial: a missing material throws here and is not replaced
    // by the error material.
    const json missingMaterial = {
        {"objects",
         {{{"id", 1},
           {"name", "X"},
           {"components", {{{"type", "MeshRenderer"}, {"materials", {"materials/Gone"}}}}}}}}};
    EXPECT_THROW(SceneSerializer::Instantiate(badPrimitive, "inline", scene, nullptr, _runtime.Assets()),
                 SerializationError);
    EXPECT_THROW(SceneSerializer::Instantiate(missingMaterial, "inline", scene, nullptr, _runtime.Assets()),
                 SerializationError);
}

TEST_F(ShaderMaterialTest, TextureDecodingAndEncodingRoundTrips)
{
    // Width and height differ, so swapping them would show.
    Texture2D texture(3, 2);
    texture.SetPixel(0, 0, Color::Red());
    texture.SetPixel(2, 1, Color(0.0f, 0.0f, 1.0f, 0.5f));
    std::vector<uint8_t> png = texture.EncodeToPNG();
    std::string error;
    auto decoded = Texture2D::FromImage(png, error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->Width(), 3);
    // Compared as 8-bit colours, because that is all the PNG keeps of the float values.
    EXPECT_EQ(Color32::From(decoded->GetPixel(0, 0)), Color32::From(Color::Red()));
    // An alpha of 0.5 is 127.5 of 255 and is rounded up to 128.
    EXPECT_EQ(Color32::From(decoded->GetPixel(2, 1)).a, 128);
    const uint8_t junk[] = {1, 2, 3, 4};
    EXPECT_EQ(Texture2D::FromImage(junk, error), nullptr);
    LogCapture log;
    // Loading into an existing texture reports failure by its return value, and the old contents
    // must survive.
    EXPECT_FALSE(texture.LoadImage(junk));
    EXPECT_EQ(texture.Width(), 3) << "a failed load keeps the texture";
    // Raw data has to fit the texture: four bytes are too few for its six pixels, even at one byte
    // each.
    EXPECT_FALSE(texture.LoadRawTextureData(junk));
}
