// The nunchaku's chain laid out between two handles after a frame: evenly spaced links along a curve that sags
// unless the handles point at each other, stretched to their spacing, and the degenerate chain of zero length.
#include "support/RuntimeFixture.h"

#include "Weapons/Nunchaku/NunchakuChain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
class NunchakuChainTest : public TestSupport::RuntimeFixture
{
protected:
    Transform* HandleA = nullptr;
    Transform* HandleB = nullptr;
    std::vector<Transform*> Links;

    ~NunchakuChainTest() override { PersistentScene().DestroyAll(); }

    // A chain of `links` links between handles at the origin and at (1, 0, 0); `chain` adds fields to the
    // chain component.
    void Make(int links, nlohmann::json chain)
    {
        nlohmann::json children = {{{"id", 2}, {"name", "HandleA"}},
                                   {{"id", 3}, {"name", "HandleB"}, {"transform", {{"position", {1, 0, 0}}}}}};
        nlohmann::json refs = nlohmann::json::array();
        for (int i = 0; i < links; ++i)
        {
            children.push_back({{"id", 10 + i}, {"name", "Link" + std::to_string(i)}});
            refs.push_back({{"ref", 10 + i}, {"component", "Transform"}});
        }
        chain["type"] = "NunchakuChain";
        chain["HandleA"] = {{"ref", 2}, {"component", "Transform"}};
        chain["HandleB"] = {{"ref", 3}, {"component", "Transform"}};
        chain["ChainLinks"] = refs;
        const nlohmann::json document = {
            {"objects", {{{"id", 1}, {"name", "Nunchaku"}, {"components", {chain}}, {"children", children}}}}};
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        Transform& root = roots[0]->GetTransform();
        HandleA = root.Find("HandleA");
        HandleB = root.Find("HandleB");
        for (int i = 0; i < links; ++i)
            Links.push_back(root.Find("Link" + std::to_string(i)));
    }
};

TEST_F(NunchakuChainTest, TheChainSagsUnlessTheHandlesPointAtEachOther)
{
    // Turning about z keeps each handle's forward, the bend axis here, at +z; it turns their up axes in the plane
    // of the chain.
    const Quaternion atB = Euler(0.0f, 0.0f, -90.0f); // up along +x
    const Quaternion atA = Euler(0.0f, 0.0f, 90.0f);  // up along -x
    const Quaternion across = Quaternions::Identity;  // up along +y
    const struct
    {
        const char* Name;
        Quaternion A, B;
        float Sag;
    } cases[] = {{"pointing at each other", atB, atA, 0.0f},
                 {"one at the other, one across", atB, across, 0.5f},
                 {"both across", across, across, 1.0f},
                 {"both the same way", atB, atB, 1.0f},
                 {"pointing apart", atA, atB, 1.0f}};
    Make(1, {{"CurveHeight", 0.2}, {"CurveAxis", {0, 0, 1}}});
    for (const auto& c : cases)
    {
        HandleA->SetRotation(c.A);
        HandleB->SetRotation(c.B);
        Frame();
        // One link sits at the curve's middle, half way to the control point.
        const Vector3 p = Links[0]->GetPosition();
        EXPECT_NEAR(p.z, 0.5f * 0.2f * c.Sag, 1e-4f) << c.Name;
        EXPECT_NEAR(p.x, 0.5f, 1e-4f) << c.Name;
    }
}

TEST_F(NunchakuChainTest, LinksSitAtTheMiddlesOfEqualPiecesAndStretchToTheirSpacing)
{
    const struct
    {
        int Count;
        float MinScale;
        Vector3 Scale;
    } cases[] = {{4, 1.0f, {1.0f, 1.0f, 2.5f}},  // 0.25 apart: 2.5 times the base length
                 {20, 1.0f, {1.0f, 1.0f, 1.0f}}, // 0.05 apart: no shorter than the smallest scale
                 {20, 0.3f, {0.3f, 0.3f, 0.5f}}};
    for (const auto& c : cases)
    {
        Links.clear();
        PersistentScene().DestroyAll();
        Make(c.Count, {{"CurveHeight", 0}, {"MinScale", c.MinScale}});
        Frame();
        for (int i = 0; i < c.Count; ++i)
        {
            const Vector3 p = Links[i]->GetPosition();
            EXPECT_NEAR(p.x, (i + 0.5f) / c.Count, 1e-4f) << c.Count << " links, link " << i;
            EXPECT_NEAR(Angle(Links[i]->GetRotation(), LookRotation(Vectors::Right, Vectors::Up)), 0.0f, 0.1f);
            EXPECT_NEAR(Distance(Links[i]->GetLocalScale(), c.Scale), 0.0f, 1e-4f) << c.Count << " links";
        }
    }

    // On a bent chain the pieces are equal along the curve: the ends mirror each other and the steps match.
    Links.clear();
    PersistentScene().DestroyAll();
    Make(6, {{"CurveHeight", 0.4}});
    Frame();
    EXPECT_NEAR(Distance(Links[0]->GetPosition(), HandleA->GetPosition()),
                Distance(Links[5]->GetPosition(), HandleB->GetPosition()), 1e-3f);
    const float step = Distance(Links[0]->GetPosition(), Links[1]->GetPosition());
    for (int i = 1; i + 1 < 6; ++i)
        EXPECT_NEAR(Distance(Links[i]->GetPosition(), Links[i + 1]->GetPosition()), step, 2e-3f) << i;
    EXPECT_GT(Links[2]->GetPosition().y, 0.1f) << "the default bend is along the handles' up axis";
}

TEST_F(NunchakuChainTest, AChainOfNoLengthGathersAtTheHandlesUnstretchedWithOnlyTheOffsets)
{
    Make(3, {{"CurveHeight", 0},
             {"MinScale", 0.5},
             {"RotationOffsetEuler", {0, 90, 0}},
             {"AlternateRotationOffsetEuler", {90, 0, 0}}});
    HandleB->SetPosition(HandleA->GetPosition());
    Frame();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(Distance(Links[i]->GetPosition(), HandleA->GetPosition()), 0.0f, 1e-5f);
        EXPECT_NEAR(Distance(Links[i]->GetLocalScale(), Vector3(0.5f)), 0.0f, 1e-5f);
        // No tangent: the look rotation is the identity before the offsets, the second link turned once more.
        const Quaternion expected =
            i == 1 ? Euler(0.0f, 90.0f, 0.0f) * Euler(90.0f, 0.0f, 0.0f) : Euler(0.0f, 90.0f, 0.0f);
        EXPECT_NEAR(Angle(Links[i]->GetRotation(), expected), 0.0f, 0.1f) << i;
    }
}
} // namespace
