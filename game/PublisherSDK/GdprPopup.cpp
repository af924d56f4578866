/*
 * Shows the consent window, or the consent SDK's form for users in the GDPR region, and acts on
 * the window's buttons. ShowPopup picks between the two; for the window it goes through
 * getInstance, which builds it on first use, and then ShowPopupInternal, which picks one of four
 * child windows. Accepting tells the consent SDK, saves the preference and hides the window. The
 * static instance pointer is shared by these steps and is cleared when its object is destroyed, so
 * a later call builds a new window.
 */
#include "PublisherSDK/GdprPopup.h"

#include "PublisherSDK/BrisvaneLocalization.h"
#include "PublisherSDK/BrisvaneManager.h"
#include "PublisherSDK/BrisvanePlatformManager.h"
#include "PublisherSDK/GdprManager.h"

#include "platform/android/AndroidBridge.h"
#include "platform/consent/ConsentSdkStandIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/serialization/SceneSerializer.h"
#include "engine/ui/widgets/Button.h"

BIRDTOWN_REGISTER_COMPONENT(GdprPopup)

void GdprPopup::Serialize(Engine::Archive& archive)
{
    archive.Field("releaseWindowWithAccept", releaseWindowWithAccept);
    archive.Field("releaseWindowWithClose", releaseWindowWithClose);
    archive.Field("testWindowWithAccept", testWindowWithAccept);
    archive.Field("testWindowWithClose", testWindowWithClose);
}

void GdprPopup::ShowPopup()
{
    if (BrisvaneManager::runtime == nullptr)
        return;
    // In this region the SDK's own window is never the fallback: if the form throws, the error is
    // logged and the method still returns.
    if (Platform::ConsentSdkStandIn::Ensure(*BrisvaneManager::runtime).Geography == Platform::ConsentGeography::Gdpr)
    {
        try
        {
            BrisvanePlatformManager::ShowPrivacyOptions();
        }
        catch (const std::exception& error)
        {
            Engine::Log::Error("[GdprPopup] The privacy options could not be shown: {}", error.what());
        }
        return;
    }
    if (GdprPopup* popup = getInstance())
        popup->ShowPopupInternal();
}

GdprPopup* GdprPopup::getInstance()
{
    // Returns the existing window if there is one. Before the runtime is set this gives null
    // without an error line, so callers must check the result.
    if (instance != nullptr || BrisvaneManager::runtime == nullptr)
        return instance;
    Engine::Runtime& runtime = *BrisvaneManager::runtime;
    Engine::BehaviourRunner& runner = runtime.Behaviours();
    // The objects are made inside a batch, which has to be closed on both paths: with the new
    // roots on success, with an empty list after a failure.
    runner.BeginBatch();
    std::vector<Engine::GameObject*> roots;
    try
    {
        const nlohmann::json& document = runtime.Assets().LoadJson(TemplatePath);
        roots = Engine::SceneSerializer::Instantiate(document, TemplatePath, runtime.Scenes().PersistentScene(),
                                                     nullptr, runtime.Assets());
    }
    catch (const std::exception& error)
    {
        for (Engine::GameObject* root : roots)
            runner.DestroyGameObjectNow(*root);
        runner.EndBatch({});
        Engine::Log::Error("[GdprPopup] The consent window could not be made: {}", error.what());
        return nullptr;
    }
    runner.EndBatch(roots);
    // The first root that carries the component becomes the instance. It is looked for on the
    // roots themselves, not on their children, so the template must have GdprPopup on a root.
    for (Engine::GameObject* root : roots)
        if (GdprPopup* popup = root->GetComponent<GdprPopup>())
        {
            root->SetName(ObjectName);
            instance = popup;
            break;
        }
    if (instance == nullptr)
        Engine::Log::Error("[GdprPopup] The template has no GdprPopup");
    return instance;
}

void GdprPopup::OpenURL(const std::string& url)
{
    std::string address = url;
    // A text found in the localisation table wins. Otherwise the two link keys fall back to the
    // addresses in GdprManager, and any other text is taken as the address itself.
    if (!BrisvaneLocalization::NoLocalizationKey(url))
        address = BrisvaneLocalization::GetLocalizedText(url);
    else if (url == TermsKey)
        address = GdprManager::gdprTermOfUseLink;
    else if (url == PrivacyKey)
        address = GdprManager::gdprPrivacyPolicyLink;
    // The check comes after the lookup, so table texts, built-in links and direct addresses all
    // pass through it.
    if (!GdprManager::IsAllowedLink(address))
    {
        Engine::Log::Warning("[GdprPopup] A link that is not https on a known host is not opened");
        return;
    }
    if (BrisvaneManager::runtime != nullptr)
        Platform::AndroidBridge::Ensure(*BrisvaneManager::runtime).OpenUrl(address);
}

void GdprPopup::ShowPopupInternal()
{
    // The child is chosen before the window becomes active, using the consent recorded at this
    // moment.
    SwitchReleaseTestWindow(IsReleaseWindow());
    GetGameObject().SetActive(true);
    Engine::Log::Info("[GdprPopup] The consent window is shown");
}

bool GdprPopup::IsReleaseWindow() const
{
    // One missing key is enough for the test pair: with the terms link in the table but not the
    // privacy link, the result is false.
    for (const std::string& key : _urls)
        if (BrisvaneLocalization::NoLocalizationKey(key))
            return false;
    return true;
}

void GdprPopup::SwitchReleaseTestWindow(bool isReleaseWindow)
{
    bool consent = GdprManager::GetGDPRConsent();
    if (isReleaseWindow)
        ReleaseWindow(consent);
    else
        TestWindow(consent);
}

void GdprPopup::ReleaseWindow(bool isConsent)
{
    // With consent already given there is nothing to accept, so the variant with the close button
    // is used. An unset reference is skipped.
    if (Engine::GameObject* child = (isConsent ? releaseWindowWithClose : releaseWindowWithAccept).Get())
        child->SetActive(true);
}

void GdprPopup::TestWindow(bool isConsent)
{
    if (Engine::GameObject* child = (isConsent ? testWindowWithClose : testWindowWithAccept).Get())
        child->SetActive(true);
}

void GdprPopup::ClickAccept()
{
    if (BrisvaneManager::runtime != nullptr)
        Platform::ConsentSdkStandIn::Ensure(*BrisvaneManager::runtime).SetHasUserConsent(true);
    // This preference is what GdprManager::Initialization reads, so the window is not shown at the
    // next start.
    GdprManager::SaveGDPRConsent(true);
    GetGameObject().SetActive(false);
}

void GdprPopup::Awake()
{
    BindButtons();
}

void GdprPopup::BindButtons()
{
    // Keeps a second call from subscribing the handlers again, which would run each click twice.
    if (_bound)
        return;
    _bound = true;
    for (Engine::Button* button : GetGameObject().GetComponentsInChildren<Engine::Button>(true))
    {
        // Renaming a button in the template leaves it without a handler, and no error is logged.
        const std::string& name = button->GetGameObject().GetName();
        if (name == "AcceptButton")
            button->OnClick.Subscribe([this] { ClickAccept(); });
        else if (name == "TermsButton")
            button->OnClick.Subscribe([] { OpenURL(TermsKey); });
        else if (name == "PrivacyButton")
            button->OnClick.Subscribe([] { OpenURL(PrivacyKey); });
        else if (name == "CloseButton")
            button->OnClick.Subscribe([this] { GetGameObject().SetActive(false); });
    }
}

void GdprPopup::OnDestroy()
{
    // Another window may already be the instance, so only the current one clears the pointer.
    if (instance == this)
        instance = nullptr;
}
