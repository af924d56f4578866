/*
 * Derives the shape of an articulation from the object hierarchy on every call and caches nothing,
 * so reparenting a link takes effect at once. Joint state is read and written through any link but
 * kept on the root, and its length is fitted to the current link count when read.
 */
#include "GeneralTools/ActivityController/StandInArticulationBody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

BIRDTOWN_REGISTER_COMPONENT(StandInArticulationBody)

namespace
{
const StandInArticulationBody* ParentBody(const StandInArticulationBody& body)
{
    // The search starts at the parent object so that a body does not find itself. Objects without
    // a body in between are passed over, and inactive ones are included.
    const Engine::Transform* parent = body.GetTransform().GetParent();
    return parent != nullptr ? parent->GetGameObject().GetComponentInParent<StandInArticulationBody>(true) : nullptr;
}
} // namespace

bool StandInArticulationBody::IsRoot() const
{
    return ParentBody(*this) == nullptr;
}

const StandInArticulationBody& StandInArticulationBody::Root() const
{
    const StandInArticulationBody* body = this;
    while (const StandInArticulationBody* parent = ParentBody(*body))
        body = parent;
    return *body;
}

StandInArticulationBody& StandInArticulationBody::Root()
{
    return const_cast<StandInArticulationBody&>(static_cast<const StandInArticulationBody&>(*this).Root());
}

int StandInArticulationBody::LinkCount() const
{
    // Counts the root itself and inactive links, so the result is at least 1 and `LinkCount() - 1`
    // is never negative.
    return static_cast<int>(Root().GetGameObject().GetComponentsInChildren<StandInArticulationBody>(true).size());
}

int StandInArticulationBody::GetDofStartIndices(std::vector<int>& dofStartIndices) const
{
    // The root has no degree of freedom; every other link has one.
    const int links = LinkCount();
    dofStartIndices.resize(static_cast<size_t>(links));
    // Four links give the indices 0, 0, 1, 2 and a total of 3. The root shares index 0 with the
    // first child because it takes up no entry.
    for (int i = 0; i < links; ++i)
        dofStartIndices[static_cast<size_t>(i)] = i == 0 ? 0 : i - 1;
    return links - 1;
}

int StandInArticulationBody::GetJointPositions(std::vector<float>& positions) const
{
    positions = Root()._jointPositions;
    // Pads with zeros or cuts to one value per child link: two stored values in a four-link
    // articulation are returned with a third of 0.
    positions.resize(static_cast<size_t>(LinkCount() - 1), 0.0f);
    return static_cast<int>(positions.size());
}

void StandInArticulationBody::SetJointPositions(const std::vector<float>& positions)
{
    // Stored at whatever length is given; GetJointPositions adjusts its copy.
    Root()._jointPositions = positions;
}

int StandInArticulationBody::GetJointVelocities(std::vector<float>& velocities) const
{
    velocities = Root()._jointVelocities;
    velocities.resize(static_cast<size_t>(LinkCount() - 1), 0.0f);
    return static_cast<int>(velocities.size());
}

void StandInArticulationBody::SetJointVelocities(const std::vector<float>& velocities)
{
    Root()._jointVelocities = velocities;
}
