#pragma once
// The store launcher's callback interface ("com.ua.toolkit.UAStoreLauncher$Callback"), called from
// the launcher's own thread once a link was opened or could not be.

#include <string>

namespace Platform
{

class StoreLauncherCallback
{
public:
    virtual ~StoreLauncherCallback() = default;
    virtual void onSuccess(const std::string& packageId) = 0;
    virtual void onFailed(const std::string& reason) = 0;
};

} // namespace Platform
