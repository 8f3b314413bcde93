/*
 * Runs engine frames until the engine is asked to quit or a limit is reached, pumping the browser
 * and advancing the script after each engine step.
 */
#include "main/FrameLoop.h"

#include <chrono>

#include "platform/engine/Engine.h"
#include "platform/engine/FramePacer.h"
#include "platform/webview/ChromiumHost.h"

namespace Kestro {

long long RunFrameLoop(Platform::Engine& engine, const FrameLimits& limits, ScriptDriver* script,
                       const ScriptDriver::Output& output) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    Platform::FramePacer pacer(limits.framesPerSecond);
    long long frames = 0;
    while (!engine.QuitRequested()) {
        // Limits are checked before the step, so a frame limit of 0 runs no frame and returns 0.
        if (limits.frames && frames >= *limits.frames) break;
        if (limits.seconds && std::chrono::duration<double>(clock::now() - start).count() >= *limits.seconds) break;
        engine.Step();
        // Nothing to do until a page was opened; then the browser's messages.
        Platform::WebView::ChromiumHost::Shared().Pump();
        ++frames;
        // A quit raised during this frame keeps the script from advancing again.
        if (script && !engine.QuitRequested()) script->Advance(engine, output);
        if (limits.paced) pacer.WaitForNextFrame();
    }
    return frames;
}

} // namespace Kestro
