#pragma once
// Builds the water jet's tube around its particle chain, one section (ring of the cross-section's outline) per
// particle, in the nozzle's local space: rings twisted along the length, vertices at the particle's local
// position plus the outline scaled by the particle's volume, and two triangles per outline segment between a
// ring and the next. Sections must run in order on one thread, because each carries the running length from the
// one before; the jet runs it as one job over all sections.

#include "Interactables/WaterGun/WaterFlowParticle.h"
#include "Interactables/WaterGun/WaterFlowVertex.h"

#include <cstdint>
#include <span>

struct PopulateSingleMeshJob
{
    std::span<const WaterFlowParticle> particles;
    // The closed outline: first and last point equal.
    std::span<const Engine::Vector2> shape;
    // Outline scale: the shape's size times the jet's thickness.
    float scale = 1.0f;
    // Radians from the nozzle to the end.
    float twist = 0.0f;
    // Sum of the distances between consecutive local positions.
    float totalLength = 0.0f;
    // n x V vertices and S x (6n - 6) indices, V the outline's points and S = V - 1.
    std::span<WaterFlowVertex> vertices;
    std::span<uint16_t> indices;

    // Metres along the chain to the section last built.
    float covered = 0.0f;

    // Vertices and indices counts the chain needs.
    static int VertexCount(int particles, int outlinePoints) { return particles * outlinePoints; }
    static int IndexCount(int particles, int outlinePoints)
    {
        return particles < 2 || outlinePoints < 2 ? 0 : (outlinePoints - 1) * (6 * particles - 6);
    }

    // Section `index`; sections 0..index-1 must have run before.
    void Execute(int index);
    // All sections in order.
    void Run();
};
