#pragma once
// Hands a web address to whatever the system opens links with. The Android bridge owns the one the
// game uses (AndroidBridge::SetUrlOpener); the desktop app installs SystemUrlOpener, tests install
// one that records. Called on the main thread.

#include <string>

namespace Platform
{

class IUrlOpener
{
public:
    virtual ~IUrlOpener() = default;
    // True when the address was handed on; false when it was refused or nothing could open it.
    virtual bool Open(const std::string& url) = 0;
};

} // namespace Platform
