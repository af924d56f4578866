#pragma once
// An OpenGL ES 3.2 context without any display: EGL on Mesa's surfaceless platform. There is no
// default framebuffer, so the renderer draws into its own framebuffer objects. Used by
// `--headless` runs, tests and benchmarks. Owned by whoever runs the frames; main thread only.

#include <cstdint>
#include <memory>
#include <string>

namespace Engine
{

class HeadlessContext
{
public:
    HeadlessContext();
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    // Returns false and fills `error` when EGL or a GL ES 3.2 context is not available.
    bool Open(std::string& error);
    bool IsOpen() const;
    void Close();

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Engine
