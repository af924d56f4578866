#pragma once
// A URL opener that opens nothing: it keeps the addresses it was given and answers `Accepts`.

#include "platform/desktop/IUrlOpener.h"

#include <string>
#include <vector>

namespace TestSupport
{

class RecordingUrlOpener final : public Platform::IUrlOpener
{
public:
    std::vector<std::string> Opened;
    bool Accepts = true;

    bool Open(const std::string& url) override
    {
        Opened.push_back(url);
        return Accepts;
    }
};

} // namespace TestSupport
