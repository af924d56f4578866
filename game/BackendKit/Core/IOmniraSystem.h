#pragma once
// What every optional kit system offers the root's registry. SystemId is the class name.

#include <string>

namespace Zandori::Omnira::Core
{

class IOmniraSystem
{
public:
    virtual ~IOmniraSystem() = default;
    virtual std::string SystemId() const = 0;
    virtual void Initialize() = 0;
    virtual void Dispose() = 0;
};

} // namespace Zandori::Omnira::Core
