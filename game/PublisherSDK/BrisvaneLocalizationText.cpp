/*
 * Puts the localised text for a key on the Text component of its object. Start does so at once
 * and, when the remote configuration is not ready, leaves a routine waiting that repeats the
 * update when it is. UpdateText can be called again at any time, for instance after a language
 * change.
 */
#include "PublisherSDK/BrisvaneLocalizationText.h"

#include "PublisherSDK/BrisvaneLocalization.h"
#include "PublisherSDK/BrisvaneRemoteConfig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/text/Text.h"

#include <algorithm>
#include <cctype>

BIRDTOWN_REGISTER_COMPONENT(BrisvaneLocalizationText)

void BrisvaneLocalizationText::Serialize(Engine::Archive& archive)
{
    archive.Field("key", key);
    // Goes through an int so that a stored number outside 0 to 2 leaves the transformation as it
    // was.
    int transformation = static_cast<int>(textTransformation);
    archive.Field("textTransformation", transformation);
    if (transformation >= 0 && transformation <= 2)
        textTransformation = static_cast<TextTransformation>(transformation);
}

void BrisvaneLocalizationText::Start()
{
    UpdateText();
    if (!BrisvaneRemoteConfig::initialized)
        StartRoutine(UpdateWhenLoaded());
}

Engine::Routine BrisvaneLocalizationText::UpdateWhenLoaded()
{
    auto loaded = Engine::WaitUntil{[] { return BrisvaneRemoteConfig::initialized; }};
    co_await loaded;
    UpdateText();
}

void BrisvaneLocalizationText::UpdateText()
{
    if (textComponent == nullptr)
        textComponent = GetGameObject().GetComponent<Engine::Text>();
    std::string text = BrisvaneLocalization::GetLocalizedText(key);
    // The flag belongs to the lookup just made. For a missing key the label's present text is kept
    // instead of the not-found marker, and the transformation below still applies to it.
    if (BrisvaneLocalization::keyNotFound)
    {
        if (textComponent == nullptr)
            return;
        text = textComponent->GetText();
    }
    if (textTransformation != TextTransformation::AsIs)
    {
        bool upper = textTransformation == TextTransformation::ToUpper;
        // ASCII only: other scripts are left as they are rather than broken byte by byte.
        std::transform(text.begin(), text.end(), text.begin(),
                       [upper](unsigned char c) {
                           // Bytes from 0x80 up belong to multi-byte UTF-8 characters and pass
                           // unchanged.
                           return c < 0x80 ? static_cast<char>(upper ? std::toupper(c) : std::tolower(c))
                                           : static_cast<char>(c);
                       });
    }
    if (textComponent == nullptr)
    {
        Engine::Log::Error("No Text component attached!!");
        return;
    }
    textComponent->SetText(std::move(text));
}
