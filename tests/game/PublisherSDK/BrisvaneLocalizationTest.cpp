/*
 * Checks how the text table picks its language and resolves keys. Each test writes the device's
 * languages, hands rows to Setup and then reads the static state of BrisvaneLocalization. That
 * state outlives a test, so the fixture resets it in TearDown.
 */
#include "PublisherSDK/BrisvaneLocalization.h"

#include "platform/android/DeviceFacts.h"

#include "engine/core/Log.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace
{

// A row may lack any translation: an unset optional means there is no text in that language, which
// is what triggers the fall back to English.
LocalizationData Row(std::string code, std::optional<std::string> en, std::optional<std::string> de = std::nullopt)
{
    LocalizationData row;
    row.code = std::move(code);
    row.en = std::move(en);
    row.de = std::move(de);
    return row;
}

class BrisvaneLocalizationTest : public TestSupport::RuntimeFixture
{
protected:
    void TearDown() override { BrisvaneLocalization::Reset(); }
    // The device facts have to be written before Setup, because Setup takes the current language
    // from them.
    void SetUpWith(const std::string& system, const std::string& locale, const std::vector<LocalizationData>& rows)
    {
        Platform::DeviceFacts& facts = Platform::DeviceFacts::Ensure(Runtime);
        facts.SystemLanguage = system;
        facts.LocaleLanguage = locale;
        BrisvaneLocalization::Setup(rows, Runtime);
    }
};

TEST_F(BrisvaneLocalizationTest, TheCurrentLanguageComesFromTheDeviceWithEnglishForTheRest)
{
    struct Case
    {
        const char* System;
        const char* Locale;
        BrisvaneLanguages Expected;
        const char* Warning;
    };
    // An unsupported language such as Czech gives English with a warning, while an empty system
    // language gives English silently, even though the locale says "fr". The warning is matched
    // letter for letter as it is logged.
    const Case cases[] = {
        {"de", "de", BrisvaneLanguages::German, nullptr},
        {"cs", "cs", BrisvaneLanguages::English, "Lanugage: Czech is not supported! Changing to English!"},
        {"hi", "hi", BrisvaneLanguages::Hindi, nullptr},
        {"", "fr", BrisvaneLanguages::English, nullptr},
    };
    for (const Case& c : cases)
    {
        // Created anew for each case, so the Czech warning cannot be found while a later case
        // checks that there is none.
        Engine::LogCapture log;
        SetUpWith(c.System, c.Locale, {});
        EXPECT_EQ(BrisvaneLocalization::currentLanguage, c.Expected) << c.System;
        if (c.Warning != nullptr)
        {
            EXPECT_TRUE(log.Contains(c.Warning)) << c.System;
        }
        else
        {
            EXPECT_FALSE(log.Contains("is not supported")) << c.System;
        }
    }
}

TEST_F(BrisvaneLocalizationTest, LookupsFallBackToEnglishAndFillPlaceholders)
{
    // The doubled backslashes put a literal backslash and letter into the row; the lookup turns
    // them into a real line break and tab.
    SetUpWith("de", "de",
              {Row("title", "Old"), Row("title", "Title {1}", "Titel {1}"), Row("only_en", "Line\\nTab\\t{1}|{2}"),
               Row("none", "x")});

    EXPECT_EQ(BrisvaneLocalization::GetLocalizedText("title", std::string("A")), "Titel A") << "the later row wins";
    // Placeholders are filled in rising order over the whole text. "{1}|{2}" first becomes
    // "{2}|{2}", then both are replaced by the second value, giving "{1}|{1}", and {1} is not
    // visited again.
    EXPECT_EQ(BrisvaneLocalization::GetLocalizedText("only_en", std::string("{2}"), std::string("{1}")),
              "Line\nTab\t{1}|{1}")
        << "a value holding a later placeholder is filled again, one holding an earlier one is not";
    BrisvaneLocalization::OverrideLanguage(BrisvaneLanguages::Spanish);
    EXPECT_EQ(BrisvaneLocalization::GetLocalizedText("title"), "Title {1}") << "no Spanish text: the English one";
    // Falling back to English does not count as a missing key; the flag turns true only when no
    // row has the key.
    EXPECT_FALSE(BrisvaneLocalization::keyNotFound);
    EXPECT_EQ(BrisvaneLocalization::GetLocalizedText("missing"), "NOT FOUND[missing]");
    EXPECT_TRUE(BrisvaneLocalization::keyNotFound);
}

} // namespace
