/*
 * Builds and runs one dependency-injection scope from scene components. Install does the main
 * work: it makes the container, lets the installers fill it, creates the eager singles and then
 * injects the objects underneath. Initialize and Dispose forward to the container only if the
 * kernel allowed it when Install ran, and the kernel's update methods forward the engine's passes
 * as ticks.
 */
#include "engine/di/Context.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(ProjectContext)
BIRDTOWN_REGISTER_COMPONENT(SceneContext)
BIRDTOWN_REGISTER_COMPONENT(GameObjectContext)
BIRDTOWN_REGISTER_COMPONENT(MonoKernel)
BIRDTOWN_REGISTER_COMPONENT(DummyMonoKernel)

Context::~Context()
{
    // Components of this object may already be gone: decide from what Install saw.
    if (_container && !_runsLists)
        _container->MarkDisposed();
}

void Context::OnDestroy()
{
    Dispose();
}

void Context::Serialize(Archive& archive)
{
    archive.Field("installers", _installers);
}

void Context::Install(DiContainer* parent)
{
    _container = std::make_unique<DiContainer>(GetRuntime(), parent);
    _container->SetDefaultScene(&GetScene());
    _container->SetDefaultParent(&GetTransform());
    if (GetComponent<MonoKernel>() == nullptr)
        GetGameObject().AddComponent<MonoKernel>();
    // Asked once, after a kernel is certain to exist. Initialize and Dispose go by this stored
    // answer, so swapping the kernel later does not change them.
    _runsLists = RunsLists();
    try
    {
        for (const Ref<MonoInstaller>& installer : _installers)
        {
            if (!installer)
            {
                Log::Error("[{}] An installer of '{}' is missing", GetComponentType().Name, GetGameObject().GetName());
                continue;
            }
            // An installer is injected before it binds anything, so it can receive what parent
            // containers and earlier installers bound, but nothing from later ones. The order of
            // the list therefore matters.
            _container->Inject(*installer);
            installer->InstallBindings(*_container);
        }
        // Runs after the last installer, so an eager single may depend on a binding from any of
        // them.
        _container->ResolveEagerBindings();
        // The context's own object and everything under it, nested object contexts with their own containers.
        for (const auto& component : GetGameObject().Components())
            component->GetComponentType().Inject(*component, *_container);
        // Children are passed one at a time. Passing this object itself would make
        // InjectGameObject find its GameObjectContext and call Install again without end.
        Transform& t = GetTransform();
        for (int i = 0; i < t.ChildCount(); ++i)
            _container->InjectGameObject(t.GetChild(i)->GetGameObject());
    }
    catch (...)
    {
        // The caller destroys the half-made objects next, without OnDestroy (none has awoken): the dispose
        // list runs now, while everything it names still exists.
        Dispose();
        throw;
    }
    // Object contexts start their initialise list here; the other kinds wait for an outside call
    // to Initialize.
    if (dynamic_cast<GameObjectContext*>(this) != nullptr && _runsLists)
        Initialize();
}

bool Context::RunsLists() const
{
    auto* kernel = GetComponent<MonoKernel>();
    return kernel == nullptr || kernel->RunsLists();
}

void Context::Initialize()
{
    if (_container && _runsLists)
        _container->RunInitialize();
}

// May be called more than once, for example before a scene unloads and again from OnDestroy: the
// container runs its list only the first time.
void Context::Dispose()
{
    if (_container && _runsLists)
        _container->RunDispose();
}

void MonoKernel::Update()
{
    // Container() is null until Install has run, so earlier passes do nothing.
    if (auto* context = GetComponent<Context>(); context && context->Container())
        context->Container()->Tick();
}

void MonoKernel::FixedUpdate()
{
    if (auto* context = GetComponent<Context>(); context && context->Container())
        context->Container()->FixedTick();
}

void MonoKernel::LateUpdate()
{
    if (auto* context = GetComponent<Context>(); context && context->Container())
        context->Container()->LateTick();
}

} // namespace Engine
