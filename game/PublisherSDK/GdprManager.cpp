/*
 * Decides at start-up whether the user must be asked for consent, stores the answer and vets link
 * addresses before they are opened. Consent goes through the runtime's preferences, so without a
 * runtime nothing is stored and the answer reads as no consent.
 */
#include "PublisherSDK/GdprManager.h"

#include "PublisherSDK/BrisvaneManager.h"
#include "PublisherSDK/GdprPopup.h"

#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <cctype>

namespace
{
std::string LowerCased(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 0x7F can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
} // namespace

void GdprManager::Initialization()
{
    // Made even when consent is already recorded, so the window exists before anything asks for
    // it.
    GdprPopup::getInstance();
    if (!GetGDPRConsent())
        GdprPopup::ShowPopup();
}

void GdprManager::SaveGDPRConsent(bool consent)
{
    if (BrisvaneManager::runtime == nullptr)
        return;
    Engine::PreferenceStore& preferences = BrisvaneManager::runtime->Preferences();
    preferences.SetInt(ConsentKey, consent ? 1 : 0);
    preferences.Save();
}

bool GdprManager::GetGDPRConsent()
{
    return BrisvaneManager::runtime != nullptr && BrisvaneManager::runtime->Preferences().GetInt(ConsentKey, 0) == 1;
}

bool GdprManager::IsAllowedLink(const std::string& url)
{
    static constexpr std::string_view Scheme = "https://";
    if (url.size() <= Scheme.size() || LowerCased(url.substr(0, Scheme.size())) != Scheme)
        return false;
    // Refuses control characters, spaces and backslashes, which address parsers may drop or read
    // differently.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F || c == '\\')
            return false;
    std::string rest = url.substr(Scheme.size());
    std::string authority = LowerCased(rest.substr(0, rest.find_first_of("/?#")));
    if (authority.find('@') != std::string::npos)
        return false;
    // The whole authority must match, so a subdomain or an added port is refused unless linkHosts
    // lists it in that form.
    return std::any_of(linkHosts.begin(), linkHosts.end(),
                       [&](const std::string& host) { return !host.empty() && LowerCased(host) == authority; });
}
