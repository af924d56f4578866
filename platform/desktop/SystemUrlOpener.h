#pragma once
// The desktop's URL opener: runs xdg-open with the address as its one argument, through fork and
// exec and never a shell, so no character of the address can change what runs. Only https
// addresses with a host and without blanks or control characters are handed on. The opener's
// process is detached (double fork), so nothing waits for the browser. Main thread.

#include "platform/desktop/IUrlOpener.h"

#include <filesystem>
#include <string>

namespace Platform
{

class SystemUrlOpener final : public IUrlOpener
{
public:
    // `program` runs in place of xdg-open found on PATH (tests).
    explicit SystemUrlOpener(std::filesystem::path program = {});

    bool Open(const std::string& url) override;

    // https, a host, no blank, control character or backslash.
    static bool IsOpenable(const std::string& url);

private:
    std::filesystem::path _program;
};

} // namespace Platform
