#pragma once
// What a component implements to receive messages the Android side sends to its object by name
// ("[Brisvane]", method "GooleCMPCallback", text "Done"). Only the bridge can make the key that the
// receiving call takes, so a message reaches a receiver through the bridge's dispatcher and no other
// way. Called on the main thread.

#include <string>

namespace Platform
{

class AndroidBridge;

class AndroidMessageKey
{
private:
    friend class AndroidBridge;
    AndroidMessageKey() = default;
};

class IAndroidMessageReceiver
{
public:
    virtual ~IAndroidMessageReceiver() = default;
    // True when the receiver has a method of that name.
    virtual bool ReceiveAndroidMessage(const AndroidMessageKey& key, const std::string& method,
                                       const std::string& text) = 0;
};

} // namespace Platform
