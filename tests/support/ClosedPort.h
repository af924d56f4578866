#pragma once
// A loopback port that refuses every connection for as long as this object lives: a socket bound to it that never
// listens. A port freed by a closed server could be taken by a server of another test running at the same time.

namespace TestSupport
{

class ClosedPort
{
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    int Port() const { return _port; }

private:
    int _socket = -1;
    int _port = 0;
};

} // namespace TestSupport
