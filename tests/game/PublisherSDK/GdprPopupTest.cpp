/*
 * Covers the consent window, from deciding whether and in which variant to show it through to
 * opening its links. GdprManager::init or ShowPopup leads to the popup, pressing accept stores
 * consent in the preferences and passes it to the consent SDK, and later runs read it back. The
 * popup is reached through a static instance pointer that outlives a run, so the tests clear it
 * themselves.
 */
#include "PublisherSDK/GdprPopup.h"
#include "PublisherSDK/BrisvaneLocalization.h"
#include "PublisherSDK/GdprManager.h"
#include "SdkTestSupport.h"

#include "platform/android/AndroidBridge.h"
#include "platform/consent/ConsentSdkStandIn.h"

#include "engine/core/GameObject.h"
#include "engine/ui/widgets/Button.h"

namespace
{

class GdprPopupTest : public SdkTestSupport::SdkFixture
{
protected:
    void SetUp() override
    {
        SdkFixture::SetUp();
        Settings.configServerHost = "127.0.0.1:9"; // the packaged table holds both link keys
        ASSERT_TRUE(Start());
    }
    void TearDown() override
    {
        // The pointer is static and would otherwise carry this test's popup into the next one. It
        // is cleared before the base fixture tears down.
        GdprPopup::instance = nullptr;
        SdkFixture::TearDown();
    }
    static bool Active(Engine::Ref<Engine::GameObject>& child) { return child.Get()->ActiveSelf(); }
    // Presses the first button with this name among those the search returns. FAIL leaves this
    // function and not the test, so the checks after a failed press still run.
    void Press(const std::string& buttonName)
    {
        for (Engine::Button* button : GdprPopup::instance->GetGameObject().GetComponentsInChildren<Engine::Button>())
            if (button->GetGameObject().GetName() == buttonName)
            {
                button->OnClick.Invoke();
                return;
            }
        FAIL() << "no active " << buttonName;
    }
    std::vector<std::string> Opened() { return Platform::AndroidBridge::Ensure(*Runtime).OpenedUrls(); }
};

TEST_F(GdprPopupTest, TheWindowAsksOnceAndTheAcceptedConsentIsKept)
{
    GdprManager::init();
    // The window appears with the next frame, so the instance is read after it.
    Frame();
    GdprPopup* popup = GdprPopup::instance;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetGameObject().GetName(), "[GdprPopup]");
    EXPECT_TRUE(popup->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Active(popup->releaseWindowWithAccept));
    EXPECT_FALSE(Active(popup->testWindowWithAccept));

    Press("AcceptButton");
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
    // Acceptance has to reach both places: the preference that later runs read, and the consent
    // SDK.
    EXPECT_EQ(Runtime->Preferences().GetInt(GdprManager::ConsentKey, 0), 1);
    EXPECT_TRUE(Platform::ConsentSdkStandIn::Ensure(*Runtime).HasUserConsent());

    GdprPopup::ShowPopup(); // from the settings screen: the close variant now
    EXPECT_TRUE(Active(popup->releaseWindowWithClose));

    NewRun();
    // NewRun leaves the static pointer alone. Without this reset, the null check below could pass
    // on the popup of the previous run.
    GdprPopup::instance = nullptr;
    ASSERT_TRUE(Start());
    GdprManager::init();
    Frame();
    ASSERT_NE(GdprPopup::instance, nullptr);
    EXPECT_FALSE(GdprPopup::instance->GetGameObject().ActiveSelf()) << "consent given in an earlier run";
}

TEST_F(GdprPopupTest, TheGdprRegionGetsOnlyThePrivacyOptionsForm)
{
    Platform::ConsentSdkStandIn::Ensure(*Runtime).Geography = Platform::ConsentGeography::Gdpr;
    GdprPopup::ShowPopup();
    EXPECT_EQ(Plugin->PrivacyOptionsShown(), 1);
    EXPECT_EQ(GdprPopup::instance, nullptr);
    EXPECT_FALSE(Runtime->Preferences().HasKey(GdprManager::ConsentKey));
}

TEST_F(GdprPopupTest, WithoutBothLinkKeysTheTestPairIsShown)
{
    // Removing one of the two link texts is enough to switch from the release windows to the test
    // ones.
    BrisvaneLocalization::localizationTexts.erase(GdprPopup::PrivacyKey);
    // Only 1 counts as consent here. A stored 2 still gives the accept variant, not the close
    // variant shown once consent exists.
    Runtime->Preferences().SetInt(GdprManager::ConsentKey, 2); // not consent
    GdprPopup::ShowPopup();
    ASSERT_NE(GdprPopup::instance, nullptr);
    EXPECT_TRUE(Active(GdprPopup::instance->testWindowWithAccept));
    EXPECT_FALSE(Active(GdprPopup::instance->releaseWindowWithAccept));
}

TEST_F(GdprPopupTest, OnlyHttpsLinksOnKnownHostsAreOpened)
{
    GdprPopup::OpenURL(GdprPopup::TermsKey);
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://privacy.example.com/terms"}) << "the localised link";

    // Without a localised text the link falls back to the manager's setting. That setting is
    // static, so it is put back further down.
    BrisvaneLocalization::localizationTexts.erase(GdprPopup::TermsKey);
    GdprManager::gdprTermOfUseLink = "https://privacy.example.com/fallback-terms";
    GdprPopup::OpenURL(GdprPopup::TermsKey);
    EXPECT_EQ(Opened().back(), "https://privacy.example.com/fallback-terms") << "the setting";
    GdprManager::gdprTermOfUseLink = "https://privacy.example.com/terms";

    // Each address breaks a different rule: the scheme, the host, user information before an @
    // that merely looks like the known host, a script scheme, the known host used as a prefix of a
    // longer one, and a space in the path.
    const char* refused[] = {"http://privacy.example.com/privacy",
                             "https://evil.example.org/privacy",
                             "https://privacy.example.com@evil.example.org/",
                             "javascript:alert(1)",
                             "https://privacy.example.com.evil.example.org/",
                             "https://privacy.example.com/a b"};
    for (const char* address : refused)
    {
        // Every address is tried twice, once as the localised text behind a key and once passed
        // directly, so both ways into OpenURL are covered.
        BrisvaneLocalization::localizationTexts[GdprPopup::PrivacyKey][BrisvaneLanguages::English] = address;
        GdprPopup::OpenURL(GdprPopup::PrivacyKey);
        GdprPopup::OpenURL(address);
    }
    // The two links opened at the start are still the only ones, so none of the twelve calls in
    // the loop opened anything.
    EXPECT_EQ(Opened().size(), 2u);
    // Scheme and host are compared without regard to case.
    EXPECT_TRUE(GdprManager::IsAllowedLink("HTTPS://Privacy.Example.com/x"));
}

} // namespace
