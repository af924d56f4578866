/*
 * Checks the class name while the scene data is being read, so an unknown name is reported against
 * its field and not first noticed when someone resolves it.
 */
#include "GeneralTools/Utilities/TypeReference.h"

namespace Engine
{

void FieldSerializer<VLM::TypeReference>::Read(const nlohmann::json& j, VLM::TypeReference& v, Archive& a,
                                               std::string_view f)
{
    if (!j.is_string())
        a.Fail(f, std::string("expected a component class name, got ") + j.type_name());
    VLM::TypeReference reference{j.get<std::string>()};
    if (reference.Resolve() == nullptr)
        a.Fail(f, "no component class is registered as '" + reference.TypeName + "'");
    v = std::move(reference);
}

} // namespace Engine
