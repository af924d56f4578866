// Anchors the platform library while it has no stand-ins of its own.
namespace Platform
{
int PlatformLayerAnchor = 0;
}
