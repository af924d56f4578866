#pragma once
// Names whose physics a Physics or LayerMask call uses: any component or game object of a
// scene, or the scene itself. Queries search that scene's world only; settings, layers and
// stepping are its runtime's PhysicsSystem's. A borrowed pointer, good for the length of the
// call it is passed to; made on any thread that may make the call.

namespace Engine
{

class Component;
class GameObject;
class Scene;

class PhysicsContext
{
public:
    // Implicit, so a caller names its context as `*this`, a game object or a scene.
    PhysicsContext(const Component& component);
    PhysicsContext(const GameObject& gameObject);
    PhysicsContext(const Scene& scene) : _scene(&scene) {}

    const Scene& GetScene() const { return *_scene; }

private:
    const Scene* _scene;
};

} // namespace Engine
