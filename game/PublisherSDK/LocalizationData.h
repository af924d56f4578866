#pragma once
// One row of the remote localisation table ("localization"): the text key and one text per language
// column; an absent column stays absent. Main thread only.

#include "PublisherSDK/BrisvaneJsonReader.h"

#include <optional>
#include <string>

class LocalizationData
{
public:
    std::optional<std::string> code;
    std::optional<std::string> ar, de, en, fr, hi, it, jp, ko, pt, ru, sp, tr, zh;

    void Read(BrisvaneJsonReader& reader)
    {
        reader.Field("code", code);
        reader.Field("ar", ar);
        reader.Field("de", de);
        reader.Field("en", en);
        reader.Field("fr", fr);
        reader.Field("hi", hi);
        reader.Field("it", it);
        reader.Field("jp", jp);
        reader.Field("ko", ko);
        reader.Field("pt", pt);
        reader.Field("ru", ru);
        reader.Field("sp", sp);
        reader.Field("tr", tr);
        reader.Field("zh", zh);
    }
};
