/*
 * Builds the table of localised texts from the remote rows and looks texts up in it. Setup settles
 * the current language first, then fills the table, then tells the listeners, so a listener that
 * looks a text up again already sees the new state. GetLocalizedText reads that shared state and
 * leaves in keyNotFound whether its key was missing.
 */
#include "PublisherSDK/BrisvaneLocalization.h"

#include "platform/android/AndroidBridge.h"
#include "platform/android/DeviceFacts.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace
{
// The search goes on behind the inserted text, so a value that itself contains `from` cannot loop.
// `from` must not be empty.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}
} // namespace

void BrisvaneLocalization::Setup(const std::vector<LocalizationData>& rows, Engine::Runtime& runtime)
{
    localizationTexts.clear();
    currentLanguage = BrisvaneLanguageOfCode(Platform::DeviceFacts::Ensure(runtime).SystemLanguage);
    // The game's own choice comes first. Otherwise the device's language counts, and an Unknown
    // one is asked again as a locale code, because the code table has no Hindi: "hi" gives Hindi,
    // anything else English.
    if (overriddenLanguage)
        currentLanguage = *overriddenLanguage;
    else if (currentLanguage == BrisvaneLanguages::Unknown)
        currentLanguage =
            GetNativeSystemLanguage(runtime) == "hi" ? BrisvaneLanguages::Hindi : BrisvaneLanguages::English;
    // Applies to an overridden language too: Czech is not in the list, so it is logged and English
    // is used.
    if (std::find(supportedLanguages.begin(), supportedLanguages.end(), currentLanguage) == supportedLanguages.end())
    {
        Engine::Log::Warning("Lanugage: {} is not supported! Changing to English!",
                             BrisvaneLanguageName(currentLanguage));
        currentLanguage = BrisvaneLanguages::English;
    }
    for (const LocalizationData& row : rows)
    {
        if (!row.code)
            continue; // nothing to key it by
        // When two rows share a code, the later one replaces the earlier.
        localizationTexts.erase(*row.code);
        localizationTexts[*row.code] = {
            {BrisvaneLanguages::Arabic, row.ar},
            {BrisvaneLanguages::German, row.de},
            {BrisvaneLanguages::English, row.en},
            {BrisvaneLanguages::French, row.fr},
            {BrisvaneLanguages::Italian, row.it},
            {BrisvaneLanguages::Japanese, row.jp},
            {BrisvaneLanguages::Korean, row.ko},
            {BrisvaneLanguages::Portuguese, row.pt},
            {BrisvaneLanguages::Russian, row.ru},
            {BrisvaneLanguages::Spanish, row.sp},
            {BrisvaneLanguages::Turkish, row.tr},
            {BrisvaneLanguages::Chinese, row.zh},
            {BrisvaneLanguages::ChineseTraditional, row.zh},
            {BrisvaneLanguages::ChineseSimplified, row.zh},
            {BrisvaneLanguages::Hindi, row.hi},
        };
    }
    // The table arrives inside the configuration's loading: a listener's fault must not stop the rest of it.
    try
    {
        OnTextsLoaded.Invoke();
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[BrisvaneLocalization] A listener of the loaded texts failed: {}", error.what());
    }
}

std::string BrisvaneLocalization::GetNativeSystemLanguage(Engine::Runtime& runtime)
{
    try
    {
        return Platform::AndroidBridge::Ensure(runtime).CallStaticString("java.util.Locale",
                                                                         "getDefault().getLanguage");
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[BrisvaneLocalization] {}", error.what());
        return {};
    }
}

std::string BrisvaneLocalization::GetLocalizedText(const std::string& key, const std::optional<std::string>& val1,
                                                   const std::optional<std::string>& val2,
                                                   const std::optional<std::string>& val3,
                                                   const std::optional<std::string>& val4,
                                                   const std::optional<std::string>& val5)
{
    // Cleared on each lookup, so a caller must read it before the next one.
    keyNotFound = false;
    auto row = localizationTexts.find(key);
    if (row == localizationTexts.end())
    {
        keyNotFound = true;
        return "NOT FOUND[" + key + "]";
    }
    // A language the row has no column for falls back to English, like a language the table does not hold.
    auto entry = row->second.find(currentLanguage);
    // An entry without a value counts as missing; if English has none either, the text is empty.
    if (entry == row->second.end() || !entry->second)
        entry = row->second.find(BrisvaneLanguages::English);
    std::string text = entry != row->second.end() ? entry->second.value_or("") : std::string();
    const std::optional<std::string>* values[] = {&val1, &val2, &val3, &val4, &val5};
    char placeholder[] = "{1}";
    for (int i = 0; i < 5; ++i)
    {
        // Placeholders are filled in order, so a first value containing "{2}" has that part filled
        // by the second value. A placeholder without a value stays visible.
        placeholder[1] = static_cast<char>('1' + i);
        if (values[i]->has_value())
            ReplaceAll(text, placeholder, **values[i]);
    }
    // Turns a backslash followed by n into a line break. It runs after the filling, so it reaches
    // the inserted values as well.
    ReplaceAll(text, "\\n", "\n");
    ReplaceAll(text, "\\t", "\t");
    return text;
}

void BrisvaneLocalization::Reset()
{
    currentLanguage = BrisvaneLanguages::English;
    overriddenLanguage.reset();
    localizationTexts.clear();
    keyNotFound = false;
}
