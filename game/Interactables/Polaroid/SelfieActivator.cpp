/*
 * Compares, once a frame, where the lens points with where the main camera is, and switches the
 * preview mesh to match.
 */
#include "Interactables/Polaroid/SelfieActivator.h"

#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(SelfieActivator)

void SelfieActivator::Serialize(Engine::Archive& archive)
{
    archive.Field("SelfiePhotoMesh", SelfiePhotoMesh);
    archive.Field("LocalDirection", LocalDirection);
    archive.Field("MinDirectionSimilarity", MinDirectionSimilarity);
}

void SelfieActivator::Update()
{
    const Engine::Camera* viewer = Engine::Camera::Main(GetRuntime());
    // Without a main camera the preview keeps its last state.
    if (viewer == nullptr)
        return;
    const Engine::Transform& own = GetTransform();
    const Engine::Vector3 toViewer = Engine::Normalize(viewer->GetTransform().GetPosition() - own.GetPosition());
    const Engine::Vector3 lens = own.TransformDirection(LocalDirection);
    // A lens aimed straight at the viewer gives 1, one turned 90 degrees away gives 0. This
    // reading takes LocalDirection to be of unit length.
    IsSelfieMode = Engine::Dot(toViewer, lens) > MinDirectionSimilarity;
    if (Engine::MeshRenderer* mesh = SelfiePhotoMesh.Get())
        mesh->SetEnabled(IsSelfieMode);
}
