#pragma once
// Real-time sources for the frame loop. The game uses the steady system clock; tests use a
// ManualClock and advance it themselves, so frames run without sleeping.

#include <chrono>

namespace Engine
{

class IClock
{
public:
    virtual ~IClock() = default;
    // Seconds since an arbitrary fixed origin; never goes backwards.
    virtual double Now() const = 0;
};

class SystemClock final : public IClock
{
public:
    double Now() const override
    {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

class ManualClock final : public IClock
{
public:
    double Now() const override { return _now; }
    void Advance(double seconds) { _now += seconds; }
    void Set(double seconds) { _now = seconds; }

private:
    double _now = 0.0;
};

} // namespace Engine
