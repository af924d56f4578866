#pragma once
// What the kit needs of the engine and the device besides the game-server client: the runtime
// (real-time waits between restore attempts), the plain preference store (device id, provider
// flag), the owner-only token store (auth and refresh tokens) and the device's identifier.
// The host owns all four and keeps them alive as long as the kit root.

namespace Engine
{
class Runtime;
class PreferenceStore;
} // namespace Engine

namespace Platform
{
class SecureTokenStore;
class IDeviceIdentity;
} // namespace Platform

namespace Zandori::Omnira::Core
{

struct KitPlatform
{
    Engine::Runtime& Runtime;
    Engine::PreferenceStore& Preferences;
    Platform::SecureTokenStore& Tokens;
    const Platform::IDeviceIdentity& Device;
};

} // namespace Zandori::Omnira::Core
