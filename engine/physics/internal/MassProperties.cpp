/*
 * Turns a body's collider shapes into a centre of mass, principal moments and the rotation of the
 * principal axes. ComputeMassProperties measures each part's volume and per-unit-mass inertia,
 * shares the mass out by volume, and sums the parts' tensors about one common point. Diagonalize
 * then splits that sum into moments and axes. Volumes only matter relative to each other, since
 * the given mass sets the total.
 */
#include "engine/physics/internal/MassProperties.h"

#include <algorithm>
#include <cmath>

namespace Engine::Detail
{

namespace
{

struct PartMass
{
    float volume = 0.0f;
    Vector3 inertiaPerMass{0.0f}; // about the part's own centre, in its frame
};

PartMass Measure(const MassPart& part)
{
    PartMass m;
    Vector3 s = glm::abs(part.scale);
    switch (part.shape.kind)
    {
    case ColliderShape::Kind::Box:
    {
        Vector3 size = glm::abs(part.shape.size * s);
        m.volume = size.x * size.y * size.z;
        m.inertiaPerMass = Vector3(size.y * size.y + size.z * size.z, size.x * size.x + size.z * size.z,
                                   size.x * size.x + size.y * size.y) /
                           12.0f;
        break;
    }
    case ColliderShape::Kind::Sphere:
    {
        // A sphere stays a sphere under uneven scale by taking the largest factor: radius 0.5 at
        // scale (1, 3, 2) measures as 1.5.
        float r = std::fabs(part.shape.radius) * std::max(s.x, std::max(s.y, s.z));
        m.volume = 4.0f / 3.0f * Mathf::Pi * r * r * r;
        m.inertiaPerMass = Vector3(0.4f * r * r);
        break;
    }
    case ColliderShape::Kind::Capsule:
    {
        int axis = std::clamp(part.shape.direction, 0, 2);
        float r = std::fabs(part.shape.radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        // Height includes both caps, so a capsule shorter than its diameter clamps to length 0 and
        // measures as a sphere.
        float length = std::max(0.0f, std::fabs(part.shape.height) * s[axis] - 2.0f * r);
        float cylinder = Mathf::Pi * r * r * length;
        float caps = 4.0f / 3.0f * Mathf::Pi * r * r * r;
        m.volume = cylinder + caps;
        // Zero radius would divide by zero below; leaving here keeps volume and inertia at zero.
        if (m.volume <= 0.0f)
            break;
        float fc = cylinder / m.volume, fh = caps / m.volume;
        float along = fc * (r * r / 2.0f) + fh * (0.4f * r * r);
        // Each half-ball is shifted from its own centroid to the capsule's centre, hence the terms
        // in length. Radius 0.5 and height 2 give length 1, fc 0.6, fh 0.4, along 0.115 and across
        // 0.3025.
        float across = fc * (length * length / 12.0f + r * r / 4.0f) +
                       fh * (0.4f * r * r + length * length / 4.0f + 3.0f * length * r / 8.0f);
        m.inertiaPerMass = Vector3(across);
        m.inertiaPerMass[axis] = along;
        break;
    }
    case ColliderShape::Kind::Mesh:
    {
        if (!part.shape.mesh)
            break;
        Vector3 size = glm::abs((part.shape.mesh->LocalMax() - part.shape.mesh->LocalMin()) * s);
        // A flat mesh has a bounding box of no volume; the floor still gives it a share of the
        // mass.
        m.volume = std::max(size.x * size.y * size.z, 1e-9f);
        m.inertiaPerMass = Vector3(size.y * size.y + size.z * size.z, size.x * size.x + size.z * size.z,
                                   size.x * size.x + size.y * size.y) /
                           12.0f;
        break;
    }
    }
    return m;
}

Vector3 PartCenter(const MassPart& part)
{
    // Scale keeps its sign here, unlike in Measure, so a mirrored mesh has its centre on the
    // mirrored side.
    if (part.shape.kind == ColliderShape::Kind::Mesh && part.shape.mesh)
        return part.position +
               part.rotation * ((part.shape.mesh->LocalMin() + part.shape.mesh->LocalMax()) * 0.5f * part.scale);
    return part.position;
}

} // namespace

void Diagonalize(const Matrix3x3& tensor, Vector3& values, Quaternion& rotation)
{
    // Cyclic Jacobi rotations; glm matrices are column-major: a[col][row].
    double a[3][3];
    double v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Averaging with the transpose removes rounding asymmetry, which the rotations below rely on
    // being absent.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a[i][j] = 0.5 * (tensor[j][i] + tensor[i][j]);
    for (int sweep = 0; sweep < 32; ++sweep)
    {
        double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
        if (off < 1e-24)
            break;
        for (int p = 0; p < 2; ++p)
            for (int q = p + 1; q < 3; ++q)
            {
                if (std::fabs(a[p][q]) < 1e-30)
                    continue;
                double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                // The smaller root keeps each turn within 45 degrees. With both diagonals 2 and
                // a[p][q] 1, theta is 0 and t is 1, giving diagonals 1 and 3 and a zero between
                // them.
                double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
                for (int k = 0; k < 3; ++k)
                {
                    double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                // Rows are turned from the already turned columns; both halves together keep the
                // matrix symmetric.
                for (int k = 0; k < 3; ++k)
                {
                    double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < 3; ++k)
                {
                    double vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
    }
    Matrix3x3 axes;
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            axes[col][row] = static_cast<float>(v[row][col]);
    // quat_cast needs a proper rotation; a flipped axis still spans the same principal direction.
    if (glm::determinant(axes) < 0.0f)
        axes[2] = -axes[2];
    // Moments are unsorted: each belongs to the axis column of the same index.
    values = Vector3(static_cast<float>(a[0][0]), static_cast<float>(a[1][1]), static_cast<float>(a[2][2]));
    rotation = NormalizeQuaternion(glm::quat_cast(axes));
}

MassProperties ComputeMassProperties(const std::vector<MassPart>& parts, float mass, const Vector3* center)
{
    MassProperties result;
    mass = std::max(mass, 1e-7f);
    // Per-thread room: a body's mass is worked out again whenever a collider moves on it.
    thread_local std::vector<PartMass> measured;
    measured.clear();
    float totalVolume = 0.0f;
    for (const MassPart& part : parts)
    {
        measured.push_back(Measure(part));
        totalVolume += measured.back().volume;
    }
    // Also reached when every part measures zero, such as mesh parts without a mesh, so the
    // divisions by totalVolume are safe from zero.
    if (parts.empty() || totalVolume <= 0.0f)
    {
        result.centerOfMass = center != nullptr ? *center : Vector3(0.0f);
        result.inertia = Vector3(0.4f * mass * 0.25f);
        return result;
    }
    Vector3 com(0.0f);
    for (size_t i = 0; i < parts.size(); ++i)
        com += PartCenter(parts[i]) * (measured[i].volume / totalVolume);
    // Replaced before the tensor is summed, so the shifts below are measured from the caller's
    // point.
    if (center != nullptr)
        com = *center;
    Matrix3x3 tensor(0.0f);
    for (size_t i = 0; i < parts.size(); ++i)
    {
        float m = mass * measured[i].volume / totalVolume;
        Matrix3x3 r = glm::mat3_cast(parts[i].rotation);
        Matrix3x3 local(0.0f);
        for (int k = 0; k < 3; ++k)
            local[k][k] = measured[i].inertiaPerMass[k] * m;
        Matrix3x3 rotated = r * local * glm::transpose(r);
        Vector3 d = PartCenter(parts[i]) - com;
        // Parallel axis theorem: d = (2, 0, 0) adds 4m about y and z and nothing about x.
        Matrix3x3 shift = Matrix3x3(Dot(d, d)) - glm::outerProduct(d, d);
        tensor += rotated + shift * m;
    }
    result.centerOfMass = com;
    Diagonalize(tensor, result.inertia, result.inertiaRotation);
    // Degenerate shapes or rounding can leave a moment at zero or just below it; the floor keeps
    // all three positive.
    result.inertia = glm::max(result.inertia, Vector3(1e-9f));
    return result;
}

} // namespace Engine::Detail
