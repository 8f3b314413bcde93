#include "main/FrameLoop.h"

#include <chrono>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/webview/ChromiumHost.h"

namespace Kestro {

long long RunFrameLoop(Platform::Engine& engine, const FrameLimits& limits, ScriptDriver* script,
                       const ScriptDriver::Output& output) {
    using clock = std::chrono::steady_clock;
    const auto frameLength = std::chrono::duration_cast<clock::duration>(
        std::chrono::duration<double>(1.0 / limits.framesPerSecond));
    const auto start = clock::now();
    auto nextFrame = start;
    long long frames = 0;
    while (!engine.QuitRequested()) {
        if (limits.frames && frames >= *limits.frames) break;
        if (limits.seconds && std::chrono::duration<double>(clock::now() - start).count() >= *limits.seconds) break;
        engine.Step();
        // Nothing to do until a page was opened; then the browser's messages.
        Platform::WebView::ChromiumHost::Shared().Pump();
        ++frames;
        if (script && !engine.QuitRequested()) script->Advance(engine, output);
        if (limits.paced) {
            nextFrame += frameLength;
            auto now = clock::now();
            if (nextFrame > now)
                std::this_thread::sleep_until(nextFrame);
            else
                nextFrame = now; // a slow frame does not make the next ones rush
        }
    }
    return frames;
}

} // namespace Kestro
