#pragma once
// The wall clock in UTC, for checks against instants a server sends (an expiry date): the
// system clock in the game, a ManualUtcClock that tests set and move themselves. Any thread
// (ManualUtcClock: the thread that owns it).

#include "engine/core/time/DateTime.h"

namespace Engine
{

class IUtcClock
{
public:
    virtual ~IUtcClock() = default;
    virtual DateTime UtcNow() const = 0;
};

class SystemUtcClock final : public IUtcClock
{
public:
    DateTime UtcNow() const override { return DateTime::UtcNow(); }
};

class ManualUtcClock final : public IUtcClock
{
public:
    explicit ManualUtcClock(DateTime now = DateTime::FromUtc(2026, 1, 1)) : _now(now) {}
    DateTime UtcNow() const override { return _now; }
    void Set(DateTime now) { _now = now; }
    void Advance(double seconds)
    {
        _now = DateTime(_now.Ticks() + static_cast<int64_t>(seconds * DateTime::TicksPerSecond), DateTimeKind::Utc);
    }

private:
    DateTime _now;
};

} // namespace Engine
