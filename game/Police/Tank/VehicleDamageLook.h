#pragma once
// Shows a damage-look table on a vehicle's body: picks the row for the hit points left, sets the smoke from it and
// puts its meshes on the body parts, keeping each part's authored mesh for the rows that name none. A member of
// the drone's and the tank's health modules, which own the table; main thread only.

#include "Police/Tank/VehicleDamageState.h"

#include "engine/core/Ref.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine
{
class Mesh;
class MeshFilter;
class ParticleSystem;
class Runtime;
} // namespace Engine

class VehicleDamageLook
{
public:
    // The index of the most wrecked row whose threshold `health` has fallen to; 0 above them all.
    static int RowFor(const std::vector<VehicleDamageState>& rows, int health);
    // Shows `rows[index]`, nothing for an index off the table. `parts` take the row's meshes in order; a missing
    // smoke or part is passed over, and a mesh that fails to load leaves its part as it is rather than invisible.
    void Show(const std::vector<VehicleDamageState>& rows, int index, Engine::ParticleSystem* smoke,
              std::span<const Engine::Ref<Engine::MeshFilter>> parts, Engine::Runtime& runtime);
    // The same for a one-part body, which takes the row's `bodyMesh` (or, in older data, its first `bodyMeshes`).
    void ShowBody(const std::vector<VehicleDamageState>& rows, int index, Engine::ParticleSystem* smoke,
                  const Engine::Ref<Engine::MeshFilter>& body, Engine::Runtime& runtime);

private:
    void ShowMeshes(std::span<const std::string> meshes, int index,
                    std::span<const Engine::Ref<Engine::MeshFilter>> parts, Engine::Runtime& runtime);
    static void ShowSmoke(const VehicleDamageState& row, Engine::ParticleSystem* smoke);

    // One per part, taken when a row first swaps the meshes.
    std::vector<std::shared_ptr<Engine::Mesh>> _authoredMeshes;
    bool _authoredKept = false;
};
