/*
 * Translates languages in two directions: an enumerator to its English name through an array
 * indexed by the enumerator's value, and a language code to an enumerator through a list of pairs
 * searched from the front. Both tables are constants, so the functions share no changing state.
 * BrisvaneLocalization uses the code lookup to choose its language and the names for its log
 * lines.
 */
#include "PublisherSDK/BrisvaneLanguages.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace
{
// Indexed by enumerator value, so the order must follow the enum exactly: Hungarian is 18 and
// Icelandic 19, because the alias between them takes no number of its own. A new language needs
// its name at the matching place and a larger array size.
constexpr std::array<const char*, 44> Names = {
    "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
    "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
    "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
    "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
    "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Unknown",    "Hindi",
};

// ISO 639-1 codes of the platform's system languages.
constexpr std::pair<const char*, BrisvaneLanguages> Codes[] = {
    {"af", BrisvaneLanguages::Afrikaans},     {"ar", BrisvaneLanguages::Arabic},
    {"eu", BrisvaneLanguages::Basque},        {"be", BrisvaneLanguages::Belarusian},
    {"bg", BrisvaneLanguages::Bulgarian},     {"ca", BrisvaneLanguages::Catalan},
    {"zh", BrisvaneLanguages::Chinese},       {"cs", BrisvaneLanguages::Czech},
    {"da", BrisvaneLanguages::Danish},        {"nl", BrisvaneLanguages::Dutch},
    {"en", BrisvaneLanguages::English},       {"et", BrisvaneLanguages::Estonian},
    {"fo", BrisvaneLanguages::Faroese},       {"fi", BrisvaneLanguages::Finnish},
    {"fr", BrisvaneLanguages::French},        {"de", BrisvaneLanguages::German},
    {"el", BrisvaneLanguages::Greek},         {"he", BrisvaneLanguages::Hebrew},
    {"hu", BrisvaneLanguages::Hungarian},     {"is", BrisvaneLanguages::Icelandic},
    {"id", BrisvaneLanguages::Indonesian},    {"it", BrisvaneLanguages::Italian},
    {"ja", BrisvaneLanguages::Japanese},      {"ko", BrisvaneLanguages::Korean},
    {"lv", BrisvaneLanguages::Latvian},       {"lt", BrisvaneLanguages::Lithuanian},
    {"no", BrisvaneLanguages::Norwegian},     {"nb", BrisvaneLanguages::Norwegian},
    {"pl", BrisvaneLanguages::Polish},        {"pt", BrisvaneLanguages::Portuguese},
    {"ro", BrisvaneLanguages::Romanian},      {"ru", BrisvaneLanguages::Russian},
    {"sh", BrisvaneLanguages::SerboCroatian}, {"sk", BrisvaneLanguages::Slovak},
    {"sl", BrisvaneLanguages::Slovenian},     {"es", BrisvaneLanguages::Spanish},
    {"sv", BrisvaneLanguages::Swedish},       {"th", BrisvaneLanguages::Thai},
    {"tr", BrisvaneLanguages::Turkish},       {"uk", BrisvaneLanguages::Ukrainian},
    {"vi", BrisvaneLanguages::Vietnamese},
};
} // namespace

std::string BrisvaneLanguageName(BrisvaneLanguages language)
{
    // A value outside the table is given as its number (50 gives "50"). A negative value wraps to
    // a huge index and so also takes that branch instead of reading before the array.
    auto index = static_cast<size_t>(language);
    return index < Names.size() ? Names[index] : std::to_string(index);
}

BrisvaneLanguages BrisvaneLanguageOfCode(std::string_view code)
{
    // Case is ignored, so "DE" finds German, but the whole code must match: "de-AT" finds nothing
    // and gives Unknown. "zh" gives plain Chinese, not one of its two scripts.
    std::string lower;
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (char c : code)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [iso, language] : Codes)
        if (lower == iso)
            return language;
    return BrisvaneLanguages::Unknown;
}
