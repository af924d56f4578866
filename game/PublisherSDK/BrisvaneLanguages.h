#pragma once
// Languages of the SDK's texts, numbered as the platform's system languages (0 Afrikaans ... 42 Unknown),
// plus Hindi (43) of the SDK's own. Hugarian is a second name of Hungarian.

#include <string>
#include <string_view>

enum class BrisvaneLanguages
{
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Hugarian = Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown,
    Hindi,
};

// The enumerator's name ("Czech"); Hungarian for the shared value.
std::string BrisvaneLanguageName(BrisvaneLanguages language);
// The system language of a two-letter code ("de" German); Unknown for codes the platform has no
// system language for (Hindi among them) and for the empty text.
BrisvaneLanguages BrisvaneLanguageOfCode(std::string_view code);
