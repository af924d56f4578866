/*
 * Simulates a water jet as a chain of particles and rebuilds its tube mesh from that chain.
 * UpdateValve sets the opening, passes it to the materials and the sound, and calls ForceUpdate,
 * which moves the particles in world space and then builds the mesh from their local positions.
 * Raycast sweeps the same chain for a hit and tells the materials how far along it lies. The chain
 * starts with the nozzle's particle, then the newest, with the oldest at the back. Update only
 * fades the forced switch-off; it does not advance the chain.
 */
#include "Interactables/WaterGun/WaterFlow.h"

#include "Interactables/WaterGun/Jobs/PopulateMultipleMeshesJob.h"
#include "Interactables/WaterGun/Jobs/PopulateParticlesJob.h"
#include "Interactables/WaterGun/Jobs/PopulateSingleMeshJob.h"
#include "Interactables/WaterGun/WaterFlowVertex.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/jobs/JobSystem.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/assets/WritableMeshData.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

BIRDTOWN_REGISTER_COMPONENT(WaterFlow)

namespace
{
// Valve units per second when not immediate.
constexpr float ValveSpeed = 17.0f;
// Fade factor units per second of a forced switch-off: off in 0.2 s.
constexpr float ForceOffSpeed = 5.0f;
// At or below this the jet strikes nothing.
constexpr float ClosedValve = 0.01f;
constexpr float GravityEpsilon = 1e-5f;

std::shared_ptr<Engine::Material> OwnCopy(Engine::Runtime& runtime, const Engine::AssetPath& path)
{
    // An empty path and a failed load both give null, so code that uses the materials tests them
    // first.
    if (path.Empty())
        return nullptr;
    // Its own copy: the valve's amount and the cut must not change other jets that wear the material.
    if (std::shared_ptr<Engine::Material> authored = Engine::RenderWorld::Of(runtime).Assets().LoadMaterial(path.Path))
        return std::make_shared<Engine::Material>(*authored);
    return nullptr;
}
} // namespace

int WaterFlow::ShaderHitDistanceProperty()
{
    // The name is turned into an id on the first call; later calls return the stored id.
    static const int id = Engine::Shader::PropertyToID("_HitDistance");
    return id;
}

int WaterFlow::ShaderAmountProperty()
{
    static const int id = Engine::Shader::PropertyToID("_Amount");
    return id;
}

void WaterFlow::Serialize(Engine::Archive& archive)
{
    // The strings, odd spellings and underscores included, are the names the archive knows the
    // values by. A member can be renamed freely, but its string has to keep matching the saved
    // data.
    archive.Field("maxParticles", maxParticles);
    archive.Field("skipRaycastChecksCount", skipRaycastChecksCount);
    archive.Field("valve", valve);
    archive.Field("flowForce", flowForce);
    archive.Field("flowSize", flowSize);
    archive.Field("twist", twist);
    archive.Field("shape", _shapePath);
    archive.Field("targetAmount", targetAmount);
    archive.Field("shakingWave", shakingWave);
    archive.Field("shakingWaveLenght", shakingWaveLenght);
    archive.Field("shakingTwist", shakingTwist);
    archive.Field("shakingTwistLenght", shakingTwistLenght);
    archive.Field("material", _materialPath);
    archive.Field("material2", _material2Path);
    archive.Field("shadowCastingMode", shadowCastingMode);
    archive.Field("receiveShadows", receiveShadows);
    archive.Field("useInnerMesh", useInnerMesh);
    archive.Field("additionalMeshesCount", additionalMeshesCount);
    archive.Field("hitFx", _hitFx);
    archive.Field("hitFxOffset", hitFxOffset);
    archive.Field("maxFxScale", maxFxScale);
    archive.Field("correctDistanceThreshold", correctDistanceThreshold);
    archive.Field("useActivityController", useActivityController);
    archive.Field("_useAudioSource", _useAudioSource);
    archive.Field("_audioSource", _audioSource);
}

float WaterFlow::FrameTime() const
{
    return GetRuntime().GetTime().DeltaTime();
}

float WaterFlow::GameTime() const
{
    return GetRuntime().GetTime().GameTime();
}

void WaterFlow::SetShape(std::shared_ptr<const ShapeData> shape)
{
    _shape = std::move(shape);
    // PopulateMesh reads this copy of the points, while the outline's size is still taken from
    // _shape, or is 1 without one.
    if (_shape)
        _shapeVertices = _shape->vertices;
    else
    {
        // A jet without a shape still needs an outline, because PopulateMesh builds nothing from
        // fewer than two points.
        ShapeData circle;
        circle.CirclePreset(8);
        _shapeVertices = circle.vertices;
    }
}

void WaterFlow::Awake()
{
    // The copies are made before Setup, which hands them to the renderers. A hit distance of 1
    // stands for an unbroken jet, the same value Raycast writes when nothing is struck.
    _material = OwnCopy(GetRuntime(), _materialPath);
    _material2 = OwnCopy(GetRuntime(), _material2Path);
    if (_material)
        _material->SetFloat(ShaderHitDistanceProperty(), 1.0f);
    if (useInnerMesh && _material2)
        _material2->SetFloat(ShaderHitDistanceProperty(), 1.0f);
    Setup();
    // The jet starts awake; an activity controller that puts the object to sleep switches it off (and back on
    // when it wakes). Starting it forced off would leave it off for good wherever no controller wakes it.
}

void WaterFlow::Setup()
{
    _isSetuped = true;
    Engine::GameObject& self = GetGameObject();
    Engine::MeshFilter* filter = self.GetComponent<Engine::MeshFilter>();
    // A filter or renderer already on the object is reused, and one is added only where it is
    // missing.
    if (filter == nullptr)
        filter = self.AddComponent<Engine::MeshFilter>();
    Engine::MeshRenderer* renderer = self.GetComponent<Engine::MeshRenderer>();
    if (renderer == nullptr)
        renderer = self.AddComponent<Engine::MeshRenderer>();
    _meshFilter = filter;
    _meshRenderer = renderer;
    renderer->SetReceiveShadows(receiveShadows);
    renderer->SetShadowCastingMode(shadowCastingMode);
    if (_material)
        renderer->SetSharedMaterial(_material);

    if (useInnerMesh)
    {
        // Both tubes are built in the nozzle's local space, so the inner object sits at zero
        // offset and unit scale to line up with the outer one.
        Engine::GameObject& inner = GetScene().CreateGameObject("inner mesh", &GetTransform());
        inner.SetLayer(self.GetLayer());
        inner.GetTransform().SetLocalPosition(Engine::Vector3(0.0f));
        inner.GetTransform().SetLocalScale(Engine::Vector3(1.0f));
        _meshFilter2 = inner.AddComponent<Engine::MeshFilter>();
        Engine::MeshRenderer* innerRenderer = inner.AddComponent<Engine::MeshRenderer>();
        _meshRenderer2 = innerRenderer;
        innerRenderer->SetReceiveShadows(receiveShadows);
        innerRenderer->SetShadowCastingMode(shadowCastingMode);
        if (_material2)
            innerRenderer->SetSharedMaterial(_material2);
    }
    _additionalFilters.clear();
    // The extra objects have their own filters but show the outer tube's mesh, assigned further
    // down, so they follow it without being built separately.
    for (int i = 0; i < additionalMeshesCount; ++i)
    {
        Engine::GameObject& extra = GetScene().CreateGameObject("Additional mesh" + std::to_string(i), &GetTransform());
        extra.SetLayer(self.GetLayer());
        _additionalFilters.emplace_back(extra.AddComponent<Engine::MeshFilter>());
        Engine::MeshRenderer* extraRenderer = extra.AddComponent<Engine::MeshRenderer>();
        extraRenderer->SetReceiveShadows(receiveShadows);
        extraRenderer->SetShadowCastingMode(shadowCastingMode);
        if (_material)
            extraRenderer->SetSharedMaterial(_material);
    }

    // A shape given through SetShape before this point is kept, and the asset is not loaded. If
    // loading gives null, SetShape falls back to the circle. It has to run before the limit below,
    // which depends on the number of outline points.
    if (!_shape && !_shapePath.Empty())
        _shape = ShapeData::Load(GetRuntime().Assets(), _shapePath.Path);
    SetShape(_shape);
    // 16-bit indices: the chain times the outline must stay within 65 536 vertices.
    const int points = std::max(1, static_cast<int>(_shapeVertices.size()));
    // With 9 outline points this is 65535 / 9 = 7281 particles, or 65529 vertices, so the highest
    // index is 65528. The lower limit is 2 because a tube needs two rings.
    const int most = std::numeric_limits<uint16_t>::max() / points;
    if (maxParticles > most || maxParticles < 2)
    {
        const int kept = std::clamp(maxParticles, 2, most);
        Engine::Log::Error("[WaterFlow] '{}': {} particles do not fit a jet of {} outline points; using {}",
                           self.GetName(), maxParticles, points, kept);
        maxParticles = kept;
    }
    _particles.clear();
    // One more than the limit, because PupulateParticles inserts a new particle before it drops
    // the oldest; the chain then never has to reallocate.
    _particles.reserve(static_cast<size_t>(maxParticles) + 1);

    _waterMeshes.clear();
    // The number of meshes also decides the job: PopulateMesh fills one buffer set per mesh and
    // picks the two-mesh job when there is a second.
    const int meshCount = useInnerMesh ? 2 : 1;
    for (int i = 0; i < meshCount; ++i)
    {
        auto mesh = std::make_shared<Engine::Mesh>(self.GetName());
        mesh->MarkDynamic();
        _waterMeshes.push_back(std::move(mesh));
    }
    filter->SetSharedMesh(_waterMeshes[0]);
    for (const Engine::Ref<Engine::MeshFilter>& extra : _additionalFilters)
        if (Engine::MeshFilter* f = extra.Get())
            f->SetSharedMesh(_waterMeshes[0]);
    if (useInnerMesh)
        if (Engine::MeshFilter* f = _meshFilter2.Get())
            f->SetSharedMesh(_waterMeshes[1]);
}

void WaterFlow::Update()
{
    // The factor fades both ways at the same rate. A frame of 0.02 s moves it by 0.1, so a full
    // change takes ten such frames.
    _forceOffValveValue =
        Engine::Mathf::MoveTowards(_forceOffValveValue, _forceOffValve ? 0.0f : 1.0f, ForceOffSpeed * FrameTime());
}

void WaterFlow::OnDestroy()
{
    Dispose();
}

void WaterFlow::Dispose()
{
    // Clearing alone would keep the vectors' capacity, so shrink_to_fit asks for the memory back
    // as well.
    _particles.clear();
    _particles.shrink_to_fit();
    _shapeVertices.clear();
    _shapeVertices.shrink_to_fit();
}

void WaterFlow::OnActivateObject()
{
    // Here and in OnDeactivateObject just the flag changes, and Update does the fade. Without
    // useActivityController both calls leave the jet as it is.
    if (useActivityController)
        _forceOffValve = false;
}

void WaterFlow::OnDeactivateObject()
{
    if (useActivityController)
        _forceOffValve = true;
}

void WaterFlow::SetMaterialsFloat(int property, float value)
{
    if (_material)
        _material->SetFloat(property, value);
    if (useInnerMesh && _material2)
        _material2->SetFloat(property, value);
}

void WaterFlow::UpdateValve(float targetValve, bool immediate)
{
    // An immediate step of 1 spans the whole range between closed and fully open, so a valve
    // within 0 to 1 reaches its target in one call.
    const float step = immediate ? 1.0f : ValveSpeed * FrameTime();
    // At 0.02 s a frame the step is 0.34, so 0.2 moving towards 1 gives 0.54, and a switch-off
    // factor of 0.5 stores 0.27. The next call starts from that stored value. A factor of 0 makes
    // valve exactly 0, which the tests for a closed jet rely on.
    valve = Engine::Mathf::MoveTowards(valve, targetValve, step) * _forceOffValveValue;
    SetMaterialsFloat(ShaderAmountProperty(), std::clamp(targetAmount * valve, 0.0f, 1.0f));
    if (_useAudioSource)
        if (Engine::AudioSource* audio = _audioSource.Get())
        {
            audio->SetVolume(valve);
            // The playing state is checked so that an open valve does not restart the sound on
            // each call.
            if (valve > 0.0f && !audio->IsPlaying())
                audio->Play();
            else if (valve <= 0.0f && audio->IsPlaying())
                audio->Stop();
        }
    ForceUpdate();
}

void WaterFlow::ForceUpdate()
{
    // The meshes and the outline must exist before a tube can be built.
    if (!_isSetuped)
        Setup();
    // Both values must be 0, so the first call with a closed valve still runs the steps below and
    // shrinks the tube to zero radius. The next call finds _lastValve at 0 too and clears the
    // chain, and after that a closed jet costs nothing more.
    if (valve == 0.0f && _lastValve == 0.0f)
    {
        if (!_particles.empty())
        {
            _particles.clear();
            // Nothing flows: the tube goes with the chain, whatever the material makes of an amount of 0.
            for (const std::shared_ptr<Engine::Mesh>& mesh : _waterMeshes)
            {
                mesh->Clear();
                mesh->SetBounds({});
            }
        }
        return;
    }
    // The order matters: the mesh is built from the local positions that the particle step has
    // just computed.
    PupulateParticles();
    PopulateMesh();
    _lastValve = valve;
}

void WaterFlow::PupulateParticles()
{
    const Engine::Transform& nozzle = GetTransform();
    const float t = GameTime();
    // The two sines run at different rates, so the jet wanders over an area instead of swinging
    // along one line.
    const Engine::Quaternion shake = Engine::Euler(std::sin(t * shakingWaveLenght) * shakingWave,
                                                   std::sin(t * (shakingWaveLenght + 1.0f)) * shakingWave, 0.0f);
    const Engine::Vector3 dir = (nozzle.GetRotation() * shake) * Engine::Vectors::Forward;
    const Engine::Vector3 gravity = Engine::Physics::GetGravity(*this);
    // Normalizing a zero vector would give NaN, so without gravity the downward direction is zero.
    const Engine::Vector3 down =
        Engine::Magnitude(gravity) <= GravityEpsilon ? Engine::Vector3(0.0f) : Engine::Normalize(gravity);
    const Engine::Vector3 origin = nozzle.GetPosition();

    if (_particles.empty())
    {
        Particle rest;
        rest.position = origin;
        rest.volume = valve;
        Particle first = rest;
        // The first moving particle starts between a drop and a full jet: at valve 0 it has unit
        // speed along gravity, at 1 flowForce along dir, and at 0.25 it is a quarter of the way
        // between. Particles emitted later scale flowForce by the valve instead.
        first.velocity = down + (flowForce * dir - down) * std::clamp(valve, 0.0f, 1.0f);
        _particles.push_back(rest);
        _particles.push_back(first);
    }
    else if (_particles.size() > 1 && Engine::Magnitude(_particles[1].localPosition) > correctDistanceThreshold)
    {
        // A new particle is emitted once the newest one has moved more than the threshold from the
        // nozzle, at most one per call. It goes in behind the nozzle's particle, which keeps the
        // chain ordered from newest to oldest.
        Particle emitted;
        emitted.position = origin;
        emitted.velocity = valve * flowForce * dir;
        emitted.volume = valve;
        _particles.insert(_particles.begin() + 1, emitted);
    }
    // The oldest particle is at the back, so the far end of the jet is what gets dropped.
    if (static_cast<int>(_particles.size()) > maxParticles)
        _particles.pop_back();

    Particle& head = _particles.front();
    // The front particle is pinned to the nozzle again on each call. The job below moves it like
    // the others, so without the reset it would gather speed and fall away.
    head.position = origin;
    head.velocity = Engine::Vector3(0.0f);
    head.localPosition = Engine::Vector3(0.0f);
    head.volume = valve;

    // The job holds a view of _particles, not a copy, so the vector must not be resized until
    // Complete returns. The matrix is taken once, which puts the whole chain in the same local
    // space.
    const PopulateParticlesJob job{_particles, nozzle.WorldToLocalMatrix(), gravity, FrameTime(), valve};
    GetRuntime()
        .Jobs()
        .ScheduleParallelFor(static_cast<int>(_particles.size()), 4, [job](int index) { job.Execute(index); })
        .Complete();
}

void WaterFlow::PopulateMesh()
{
    const int n = static_cast<int>(_particles.size());
    const int v = static_cast<int>(_shapeVertices.size());
    // Two rings and two outline points are the least that give a triangle. After Dispose both
    // vectors are empty, so this also stops a build then.
    if (n < 2 || v < 2 || _waterMeshes.empty())
        return;
    const float t = GameTime();
    const float turned = twist + shakingTwist * std::sin(t * shakingTwistLenght);

    const int vertexCount = PopulateSingleMeshJob::VertexCount(n, v);
    const int indexCount = PopulateSingleMeshJob::IndexCount(n, v);
    const auto layout = WaterFlowVertex::Layout();
    std::vector<Engine::WritableMeshData> data(_waterMeshes.size());
    // The buffers are sized before any pointer into them is taken. With 3 particles and 9 outline
    // points that is 27 vertices and 96 indices, the counts the job writes.
    for (Engine::WritableMeshData& d : data)
    {
        d.SetVertexBufferParams(vertexCount, layout);
        d.SetIndexBufferParams(indexCount, Engine::IndexFormat::UInt16);
        d.SetSubMeshCount(1);
        Engine::SubMeshDescriptor sub;
        sub.IndexCount = indexCount;
        sub.VertexCount = vertexCount;
        d.SetSubMesh(0, sub);
    }

    // This sums the same distances in the same order as the job does, so the fraction along the
    // jet ends at 1 on the last ring.
    float length = 0.0f;
    for (int i = 1; i < n; ++i)
        length += Engine::Distance(_particles[static_cast<size_t>(i)].localPosition,
                                   _particles[static_cast<size_t>(i) - 1].localPosition);
    const float scale = (_shape ? _shape->size : 1.0f) * flowSize;
    auto verticesOf = [&](Engine::WritableMeshData& d)
    { return std::span<WaterFlowVertex>(reinterpret_cast<WaterFlowVertex*>(d.GetVertexData(0)), vertexCount); };
    auto indicesOf = [&](Engine::WritableMeshData& d)
    { return std::span<uint16_t>(reinterpret_cast<uint16_t*>(d.GetIndexData()), indexCount); };
    PopulateSingleMeshJob single{_particles,          _shapeVertices,    scale, turned, length,
                                 verticesOf(data[0]), indicesOf(data[0])};
    // Each lambda holds its own copy of the job and is mutable because Run changes the running
    // length. Complete must come before this method goes on: the spans point into _particles,
    // _shapeVertices and the local data.
    Engine::JobSystem& jobs = GetRuntime().Jobs();
    if (data.size() > 1)
    {
        PopulateMultipleMeshesJob both{single, verticesOf(data[1]), indicesOf(data[1])};
        jobs.Schedule([both]() mutable { both.Run(); }).Complete();
    }
    else
        jobs.Schedule([single]() mutable { single.Run(); }).Complete();

    for (size_t i = 0; i < data.size(); ++i)
    {
        // A mesh that cannot take its data is logged, and the loop goes on to the next one.
        std::string error;
        if (!data[i].ApplyToMesh(*_waterMeshes[i], &error))
            Engine::Log::Error("[WaterFlow] '{}' tube not applied: {}", GetGameObject().GetName(), error);
        // The tube changes shape with each build, so the old bounds would no longer enclose it.
        _waterMeshes[i]->RecalculateBounds();
    }
}

bool WaterFlow::Raycast(Engine::RaycastHit& flowHit, int mask, Engine::Ray& ray,
                        Engine::QueryTriggerInteraction triggerInteraction)
{
    // The outputs are reset first, so a closed jet hands back an empty hit and a zero ray
    // direction, not values from an earlier call.
    flowHit = {};
    ray = Engine::Ray{};
    ray.direction = Engine::Vector3(0.0f);
    if (valve <= ClosedValve)
        return false;
    // The hit effect grows with the opening: at valve 0.5 it has half of maxFxScale.
    if (Engine::ParticleSystem* fx = _hitFx.Get())
        fx->GetTransform().SetLocalScale(maxFxScale * std::clamp(valve, 0.0f, 1.0f));

    const int n = static_cast<int>(_particles.size());
    float total = 0.0f;
    for (int i = 1; i < n; ++i)
        total += Engine::Distance(_particles[static_cast<size_t>(i)].position,
                                  _particles[static_cast<size_t>(i) - 1].position);

    // The count of skipped checks becomes a stride: a skip of 2 with 10 particles sweeps from 0 to
    // 3, 3 to 6 and 6 to 9. A negative count is treated as 0, because a stride below 1 would keep
    // the loop from advancing.
    const int step = std::max(0, skipRaycastChecksCount) + 1;
    const Engine::QueryFilter filter{mask, triggerInteraction};
    float covered = 0.0f;
    for (int i = 0; i + step < n; i += step)
    {
        const Engine::Vector3 a = _particles[static_cast<size_t>(i)].position;
        const Engine::Vector3 b = _particles[static_cast<size_t>(i + step)].position;
        const float length = Engine::Distance(a, b);
        ray.origin = a;
        // Coinciding particles give a zero direction instead of a division by zero.
        ray.direction = length <= 1e-5f ? Engine::Vector3(0.0f) : (b - a) / length;
        Engine::RaycastHit hit;
        // The sweep uses a sphere half of flowSize in radius, so the jet strikes with its width
        // and not just its centre line. Sweeps run from the nozzle outwards, and the first to hit
        // ends the search; ray then describes that segment.
        if (Engine::Physics::SphereCast(*this, a, flowSize * 0.5f, ray.direction, hit, length, filter))
        {
            flowHit = hit;
            const float reached = covered + Engine::Distance(a, hit.point);
            // The material takes the hit as a fraction of the jet's length: with 1 already
            // covered, a hit 0.5 further on and a total of 4, it gets 1.5 / 4 = 0.375.
            SetMaterialsFloat(ShaderHitDistanceProperty(), total > 0.0f ? reached / total : 0.0f);
            if (Engine::ParticleSystem* fx = _hitFx.Get())
            {
                // A running effect is not started again; it just moves to the new hit point,
                // lifted off the surface by hitFxOffset.
                if (!fx->IsPlaying())
                    fx->Play(true);
                fx->GetTransform().SetPositionAndRotation(hit.point + hit.normal * hitFxOffset,
                                                          Engine::LookRotation(hit.normal));
            }
            return true;
        }
        covered += length;
    }
    // Nothing was struck, so the effect goes off and the hit distance returns to 1; otherwise the
    // tube would stay cut at the last hit.
    ChangeFxState(false);
    SetMaterialsFloat(ShaderHitDistanceProperty(), 1.0f);
    return false;
}

void WaterFlow::ChangeFxState(bool state)
{
    Engine::ParticleSystem* fx = _hitFx.Get();
    if (fx == nullptr)
        return;
    // Acting only on a change of state lets Raycast ask for the effect to be off after each miss
    // without stopping it again and again.
    if (state && !fx->IsPlaying())
        fx->Play(true);
    else if (!state && fx->IsPlaying())
    {
        fx->Stop(true);
        fx->Clear(true);
    }
}

Engine::Tween WaterFlow::DoValve(float target, float duration)
{
    // The tween writes valve directly, so the switch-off factor, the materials and the sound take
    // no part until UpdateValve next runs. Both lambdas use this, so the tween must not run on
    // after the component is destroyed.
    return GetRuntime().Tweens().To([this] { return valve; }, [this](float value) { valve = value; }, target, duration);
}
