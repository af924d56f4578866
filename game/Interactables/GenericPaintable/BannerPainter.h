#pragma once
// A brush that paints the banner in front of it: every physics step (once its paint interval has passed) it reads
// the ray it cast the step before and, when that met a banner, paints a dab at the hit's texture coordinate with
// a sound, then casts the next ray along its forward axis. It keeps one brush material per banner, reused when it
// comes back to that banner and freed when the banner or the painter goes; the registration ends on the frame
// after the last paint. Main thread only.

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/AudioManager/Sound.h"
#include "GeneralTools/RaycastFactory/RaycastFactory.h"
#include "Plugins/TexturePainter/Data/UvStroke.h"
#include "Plugins/TexturePainter/Painter.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/serialization/Archive.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Engine
{
class Material;
}
class GenericPaintable;

class BannerPainter final : public Velmora::TexturePainter::Painter
{
public:
    void Construct(Velmora::Audio::AudioManager* audioManager, RaycastFactory* raycastFactory);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Paints at `hit` when it is on a banner; false, changing nothing, otherwise.
    bool TryDraw(const Engine::RaycastHit& hit);
    // Ends painting at once.
    void EndDraw();

    GenericPaintable* CurrentPaintable() const { return _currentPaintable.Get(); }
    const std::shared_ptr<Engine::Material>& CurrentMaterial() const { return _currentMaterial; }
    // Brush materials kept, one per banner painted and still there.
    size_t MaterialCopies() const { return _materials.size(); }

    float _paintFrequency = 0.5f; // seconds between paints
    Engine::AssetPath paintMaterial;
    int targetLayers = 0;
    float drawDistance = 0.0f; // world units
    Velmora::TexturePainter::UvStrokeSettings stroke;
    Velmora::Audio::SoundPtr _bannerPaintSound;

private:
    struct BannerMaterial
    {
        Engine::Ref<GenericPaintable> Banner;
        std::shared_ptr<Engine::Material> Material;
    };

    Engine::Routine EndAfterNextFrame();
    void EndPaintingCurrent();
    std::shared_ptr<Engine::Material> MaterialFor(GenericPaintable& banner);

    float _elapsedTime = 0.0f;
    std::shared_ptr<Engine::Material> _baseMaterial;
    Engine::Ref<GenericPaintable> _currentPaintable;
    std::shared_ptr<Engine::Material> _currentMaterial;
    std::unordered_map<int32_t, BannerMaterial> _materials;
    Velmora::TexturePainter::UvStroke _stroke;
    Engine::RoutineHandle _endRoutine;
    bool _endRoutineRunning = false;
    ScheduledRaycastHandle _raycastPrevIndex;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    RaycastFactory* _raycastFactory = nullptr;
};
