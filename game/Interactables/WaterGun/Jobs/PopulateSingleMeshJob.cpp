/*
 * Writes a ring of vertices for a particle and joins it to the next ring with triangles. Execute
 * adds the step from the previous particle to covered, turns the sum into a fraction of the total
 * length, and uses that fraction for both the twist and the second texture coordinate. Run resets
 * covered first, so the job can be run again.
 */
#include "Interactables/WaterGun/Jobs/PopulateSingleMeshJob.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

#include <cmath>

void PopulateSingleMeshJob::Execute(int index)
{
    const int n = static_cast<int>(particles.size());
    const int v = static_cast<int>(shape.size());
    const int s = v - 1;
    if (index < 0 || index >= n || s < 1)
        return;
    const WaterFlowParticle& particle = particles[static_cast<size_t>(index)];
    if (index > 0)
        covered += Engine::Distance(particle.localPosition, particles[static_cast<size_t>(index) - 1].localPosition);
    // A chain whose particles coincide has totalLength 0, and 0 / 0 gives NaN. The fraction then
    // falls back to 0, so that no NaN reaches the ring's rotation or the texture coordinate.
    float along = covered / totalLength;
    if (std::isnan(along) || std::isinf(along))
        along = 0.0f;
    const Engine::Quaternion ring = Engine::AngleAxis(twist * along * Engine::Mathf::Rad2Deg, Engine::Vectors::Forward);
    const float radius = scale * particle.volume;
    for (int k = 0; k <= s; ++k)
    {
        const Engine::Vector2& point = shape[static_cast<size_t>(k)];
        const Engine::Vector3 offset = ring * Engine::Vector3(point.x, point.y, 0.0f) * radius;
        WaterFlowVertex& vertex = vertices[static_cast<size_t>(index * v + k)];
        vertex.position = particle.localPosition + offset;
        vertex.normal = Engine::Normalize(offset);
        vertex.uv = {static_cast<float>(k) / static_cast<float>(s), along};
    }
    // The last ring has no next one to join, so n rings give n - 1 bands of triangles.
    if (index >= n - 1)
        return;
    size_t at = static_cast<size_t>(index) * static_cast<size_t>(6 * s);
    for (int k = 0; k < s; ++k)
    {
        // With 9 outline points, section 2 and k = 3 give a = 21 and b = 30, hence the triangles
        // 22, 30, 21 and 22, 31, 30. Vertex numbers must fit 16 bits, which is why
        // WaterFlow::Setup limits maxParticles.
        const auto a = static_cast<uint16_t>(k + index * v);
        const auto b = static_cast<uint16_t>(k + (index + 1) * v);
        indices[at++] = static_cast<uint16_t>(a + 1);
        indices[at++] = b;
        indices[at++] = a;
        indices[at++] = static_cast<uint16_t>(a + 1);
        indices[at++] = static_cast<uint16_t>(b + 1);
        indices[at++] = b;
    }
}

void PopulateSingleMeshJob::Run()
{
    covered = 0.0f;
    for (int i = 0; i < static_cast<int>(particles.size()); ++i)
        Execute(i);
}
