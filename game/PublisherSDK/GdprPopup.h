#pragma once
// The SDK's own consent window, made once from the template "templates/GdprPopup" on the persistent scene.
// Users in the GDPR region get the consent SDK's privacy-options form from the plugin instead. The window
// shows the release pair of children when the localisation table has both link keys, else the test pair;
// the accept variant while no consent is recorded, the close variant after. Its buttons are found by name:
// "AcceptButton", "TermsButton", "PrivacyButton", "CloseButton". Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <array>
#include <string>
#include <vector>

namespace Engine
{
class GameObject;
}

class GdprPopup final : public Engine::Behaviour
{
public:
    static constexpr const char* TemplatePath = "templates/GdprPopup";
    static constexpr const char* ObjectName = "[GdprPopup]";
    static constexpr const char* TermsKey = "gdpr_term_of_use_link";
    static constexpr const char* PrivacyKey = "gdpr_privacy_policy_link";

    static inline GdprPopup* instance = nullptr;

    Engine::Ref<Engine::GameObject> releaseWindowWithAccept;
    Engine::Ref<Engine::GameObject> releaseWindowWithClose;
    Engine::Ref<Engine::GameObject> testWindowWithAccept;
    Engine::Ref<Engine::GameObject> testWindowWithClose;

    static void ShowPopup();
    // Null (and an error line) when the template cannot be made.
    static GdprPopup* getInstance();
    // Opens a link key's address (localised, else the setting) or the text itself; only allowed https links.
    static void OpenURL(const std::string& url);

    void ShowPopupInternal();
    bool IsReleaseWindow() const;
    void SwitchReleaseTestWindow(bool isReleaseWindow);
    void ReleaseWindow(bool isConsent);
    void TestWindow(bool isConsent);
    void ClickAccept();

    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void BindButtons();

    const std::array<std::string, 2> _urls = {TermsKey, PrivacyKey};
    bool _bound = false;
};
