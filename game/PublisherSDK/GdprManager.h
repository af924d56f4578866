#pragma once
// The user's consent, kept in the preference "GDPRConsent" (1 is consent, anything else none), and the two
// privacy links. Links are opened only as https addresses on the hosts in linkHosts, whatever the remote
// localisation table supplies. Static; main thread only.

#include <string>
#include <vector>

class GdprManager
{
public:
    static constexpr const char* ConsentKey = "GDPRConsent";

    static inline std::string gdprTermOfUseLink = "https://privacy.example.com/terms";
    static inline std::string gdprPrivacyPolicyLink = "https://privacy.example.com/privacy";
    // Hosts a consent link may point to (compared without regard to case).
    static inline std::vector<std::string> linkHosts = {"privacy.example.com"};

    static void init() { Initialization(); }
    // Creates the window and shows the consent entry point while no consent is recorded.
    static void Initialization();
    static void SaveGDPRConsent(bool consent);
    static bool GetGDPRConsent();
    static bool IsAllowedLink(const std::string& url);
};
