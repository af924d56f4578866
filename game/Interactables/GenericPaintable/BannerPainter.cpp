/*
 * Paints by a ray whose answer is read on a later physics step. FixedUpdate takes the earlier
 * ray's hit, hands it to TryDraw and schedules the next ray. TryDraw opens a painting session when
 * the banner changes and adds a dab to it; a routine restarted by each successful paint closes the
 * session after the next frame. EndDraw closes it at once, also on destruction.
 */
#include "Interactables/GenericPaintable/BannerPainter.h"

#include "Interactables/GenericPaintable/GenericPaintable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/assets/Material.h"
#include "engine/runtime/Runtime.h"

#include <iterator>

BIRDTOWN_REGISTER_COMPONENT(BannerPainter)

void BannerPainter::Construct(Velmora::Audio::AudioManager* audioManager, RaycastFactory* raycastFactory)
{
    _audioManager = audioManager;
    _raycastFactory = raycastFactory;
}

void BannerPainter::Serialize(Engine::Archive& archive)
{
    Painter::Serialize(archive);
    archive.Field("_paintFrequency", _paintFrequency);
    archive.Field("paintMaterial", paintMaterial);
    archive.Field("targetLayers", targetLayers);
    archive.Field("drawDistance", drawDistance);
    stroke.Fields(archive);
    archive.Field("_bannerPaintSound", _bannerPaintSound);
}

void BannerPainter::Start()
{
    Painter::Start();
    _baseMaterial = Velmora::TexturePainter::UvStroke::CopyBrushMaterial(GetRuntime(), paintMaterial, "BannerPainter");
}

void BannerPainter::FixedUpdate()
{
    _elapsedTime += GetRuntime().GetTime().FixedDeltaTime();
    // Only a successful paint resets the timer, so once the interval has passed a ray goes out on
    // each step until a banner is met.
    if (_elapsedTime < _paintFrequency || _raycastFactory == nullptr)
        return;
    Engine::RaycastHit hit;
    if (_raycastPrevIndex.isValid && _raycastFactory->TryGetHit(_raycastPrevIndex, hit) &&
        hit.collider.Get() != nullptr && TryDraw(hit))
    {
        // Replaces a pending end, which would otherwise close the session too soon after this
        // paint.
        if (_endRoutineRunning)
            StopRoutine(_endRoutine);
        _endRoutineRunning = true;
        _endRoutine = StartRoutine(EndAfterNextFrame());
    }
    const Engine::Transform& own = GetTransform();
    _raycastPrevIndex =
        _raycastFactory->ScheduleRay(own.GetPosition(), own.Forward(), drawDistance, targetLayers, true);
}

void BannerPainter::OnDestroy()
{
    // Closes the session while its material is still held.
    EndDraw();
    _materials.clear();
    _currentMaterial.reset();
}

bool BannerPainter::TryDraw(const Engine::RaycastHit& hit)
{
    const Engine::Collider* collider = hit.collider.Get();
    GenericPaintable* banner =
        collider != nullptr ? collider->GetGameObject().GetComponent<GenericPaintable>() : nullptr;
    // All rejections come before the first state change; a null base material means Start has not
    // supplied one.
    if (banner == nullptr || banner->PaintableType() != GenericPaintableType::Banner || _baseMaterial == nullptr)
        return false;
    _elapsedTime = 0.0f;
    if (_audioManager != nullptr && _bannerPaintSound)
        _audioManager->PlaySound(_bannerPaintSound, GetTransform().GetPosition());

    GenericPaintable* current = _currentPaintable.Get();
    if (current == nullptr || current->Id() != banner->Id())
    {
        if (current != nullptr)
            EndCurrentPainting(*current);
        _currentPaintable = banner;
        _currentMaterial = MaterialFor(*banner);
        Velmora::TexturePainter::UvStroke::ApplySettings(*_currentMaterial, stroke);
        BeginPainting(*banner, _currentMaterial);
    }
    // Local coordinates keep the dab's place on the banner when the banner itself moves.
    const Engine::Vector3 point = collider->GetGameObject().GetTransform().InverseTransformPoint(hit.point);
    _stroke.Dab(*_currentMaterial, stroke, hit.textureCoord, point);
    return true;
}

std::shared_ptr<Engine::Material> BannerPainter::MaterialFor(GenericPaintable& banner)
{
    // Copies of banners that are gone go with them; a banner painted again gets its own copy back.
    std::erase_if(_materials, [](const auto& entry) { return entry.second.Banner.Get() == nullptr; });
    auto [it, added] = _materials.try_emplace(banner.Id());
    // An entry found under this id but belonging to another object is replaced, so the new banner
    // does not inherit the old one's material.
    if (added || it->second.Banner.Get() != &banner)
        it->second = {Engine::Ref<GenericPaintable>(&banner), std::make_shared<Engine::Material>(*_baseMaterial)};
    return it->second.Material;
}

Engine::Routine BannerPainter::EndAfterNextFrame()
{
    Engine::WaitForNextFrame next;
    co_await next;
    // Cleared first, as the routine is already finishing and must not be stopped by a later call.
    _endRoutineRunning = false;
    EndPaintingCurrent();
}

void BannerPainter::EndPaintingCurrent()
{
    // A banner destroyed meanwhile reads as null; the reference and the stroke are still reset.
    if (GenericPaintable* current = _currentPaintable.Get())
        EndCurrentPainting(*current);
    _currentPaintable = nullptr;
    _stroke.Break();
}

void BannerPainter::EndDraw()
{
    if (_endRoutineRunning)
        StopRoutine(_endRoutine);
    _endRoutineRunning = false;
    EndPaintingCurrent();
}
