#pragma once
// The SDK's localised texts: a table from text key to language to text, rebuilt from the remote
// configuration's rows at every load (Setup), and the current language, chosen from the device's system
// language with English for languages the table does not hold. All state is process-wide, as the SDK's
// is. Main thread only.

#include "PublisherSDK/BrisvaneLanguages.h"
#include "PublisherSDK/LocalizationData.h"

#include "engine/core/Event.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
class Runtime;
}

class BrisvaneLocalization
{
public:
    static inline BrisvaneLanguages currentLanguage = BrisvaneLanguages::English;
    // An entry without a value is a language the row had no column for.
    static inline std::map<std::string, std::map<BrisvaneLanguages, std::optional<std::string>>> localizationTexts;
    static inline const std::vector<BrisvaneLanguages> supportedLanguages = {
        BrisvaneLanguages::Arabic,
        BrisvaneLanguages::German,
        BrisvaneLanguages::English,
        BrisvaneLanguages::French,
        BrisvaneLanguages::Italian,
        BrisvaneLanguages::Japanese,
        BrisvaneLanguages::Korean,
        BrisvaneLanguages::Portuguese,
        BrisvaneLanguages::Russian,
        BrisvaneLanguages::Spanish,
        BrisvaneLanguages::Turkish,
        BrisvaneLanguages::Chinese,
        BrisvaneLanguages::ChineseTraditional,
        BrisvaneLanguages::ChineseSimplified,
        BrisvaneLanguages::Hindi,
    };
    // Set by OverrideLanguage; Setup takes the device's language only while it is empty.
    static inline std::optional<BrisvaneLanguages> overriddenLanguage;
    // Whether the last GetLocalizedText missed its key.
    static inline bool keyNotFound = false;
    // Raised at the end of every Setup: a text looked up before the table arrived (or before it was refreshed)
    // shows the not-found marker until its owner looks it up again.
    static inline Engine::Event<> OnTextsLoaded;

    // Rebuilds the table from `rows` and, unless the game has overridden it, re-chooses the current language from
    // the device (the runtime's DeviceFacts and, for an unknown system language, the Android locale). Rows without
    // a code are skipped. Then raises OnTextsLoaded; a failing listener is logged and costs the others nothing.
    static void Setup(const std::vector<LocalizationData>& rows, Engine::Runtime& runtime);
    // The game's own choice; it outlives every later Setup, so a refreshed table keeps the player's language.
    static void OverrideLanguage(BrisvaneLanguages language)
    {
        currentLanguage = language;
        overriddenLanguage = language;
    }
    // The default locale's language code through the Android bridge; empty (and an error line) on a failure.
    static std::string GetNativeSystemLanguage(Engine::Runtime& runtime);
    static bool NoLocalizationKey(const std::string& key) { return localizationTexts.count(key) == 0; }
    // The key's text in the current language (English when the row has none for it), "{1}".."{5}" filled with the
    // values given, "\n" and "\t" made real; "NOT FOUND[key]" for a missing key.
    static std::string GetLocalizedText(const std::string& key, const std::optional<std::string>& val1 = {},
                                        const std::optional<std::string>& val2 = {},
                                        const std::optional<std::string>& val3 = {},
                                        const std::optional<std::string>& val4 = {},
                                        const std::optional<std::string>& val5 = {});
    // Back to the state at process start (tests).
    static void Reset();
};
