#include "BackendKit/Core/SystemInitializer.h"

namespace Zandori::Omnira::Core
{

const std::map<std::string, std::vector<std::string>>& SystemInitializer::SpecialConstructors()
{
    static const std::map<std::string, std::vector<std::string>> table = {
        {"SupportSystem", {"IOmniraSDK", "string", "string"}},
        {"SurveySystem", {"IOmniraSDK", "string", "string"}},
        {"SnapshotSystem", {"IOmniraSDK", "string", "string"}},
    };
    return table;
}

} // namespace Zandori::Omnira::Core
