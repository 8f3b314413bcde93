/*
 * Moves tween states from waiting through begun to finished, writing eased progress on the way.
 * Handles and the engine work on the same states, a handle through a weak pointer, so its calls do
 * nothing once the state is gone. Callbacks may add or kill tweens while a loop runs, so loops
 * that call them walk a copy of the list, and finished entries are erased afterwards.
 */
#include "platform/ui/TweenEngine.h"

#include <cmath>

#include "platform/engine/GameObject.h"

namespace Platform::UI {
namespace {

bool TargetGone(const TweenState& t) {
    if (t.hasTarget) {
        auto* o = t.target.Get();
        if (!o || o->IsDestroying()) return true;
    }
    if (t.hasComponent) {
        auto* c = t.targetComponent.Get();
        if (!c || c->IsDestroying()) return true;
    }
    return false;
}

void Begin(TweenState& t) {
    if (t.started) return;
    t.started = true;
    if (t.begin) t.begin();
}

} // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto s = state_.lock()) s->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto s = state_.lock()) s->delay = seconds < 0 ? 0 : seconds;
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto s = state_.lock()) {
        // Any negative count becomes -1 and 0 becomes 1, so later code sees either -1 or a
        // positive count.
        s->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        s->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
    if (auto s = state_.lock()) s->unscaled = unscaledTime;
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto s = state_.lock()) s->onComplete = std::move(callback);
    return *this;
}
bool TweenHandle::IsActive() const {
    auto s = state_.lock();
    return s && !s->finished;
}
void TweenHandle::Kill(bool complete) {
    if (auto s = state_.lock(); s && !s->finished) TweenEngine::Finish(*s, complete);
}

TweenHandle TweenEngine::Add(std::shared_ptr<TweenState> tween) {
    tweens_.push_back(tween);
    return TweenHandle(std::move(tween));
}

void TweenEngine::Finish(TweenState& t, bool runCallback) {
    if (t.finished) return;
    // Set before any callback runs, so a Kill made from inside one returns at once instead of
    // finishing the tween twice.
    t.finished = true;
    if (!runCallback || TargetGone(t)) return;
    // A tween completed during its delay has not read its start value yet.
    Begin(t);
    float end = 1;
    // An even yoyo count ends where it began: 2 loops run 0 to 1 to 0, while 3 end at 1. An
    // endless tween also ends at 1.
    if (t.loopType == LoopType::Yoyo && t.loops > 0 && t.loops % 2 == 0) end = 0;
    if (t.apply) t.apply(Evaluate(t.ease, end));
    if (auto done = std::move(t.onComplete)) done();
}

void TweenEngine::Step(float dt, float unscaledDt) {
    // A tween added by a callback is not in this copy, so it first advances on the next step.
    auto tweens = tweens_;
    for (auto& ptr : tweens) {
        TweenState& t = *ptr;
        if (t.finished) continue;
        if (TargetGone(t)) {
            t.finished = true;
            continue;
        }
        t.elapsed += t.unscaled ? unscaledDt : dt;
        if (t.elapsed < t.delay) continue;
        Begin(t);
        // The begin callback may have killed this very tween.
        if (t.finished) continue;
        float local = t.elapsed - t.delay;
        // Also keeps the divisions below from dividing by zero; such a tween ends on its first
        // step after the delay, even with endless loops.
        if (t.duration <= 0) {
            Finish(t, true);
            continue;
        }
        // With duration 2 and local 2.5, loop is 1 and p is 0.25; under Yoyo that odd loop runs
        // backwards, giving 0.75.
        long long loop = static_cast<long long>(std::floor(local / t.duration));
        if (t.loops > 0 && loop >= t.loops) {
            Finish(t, true);
            continue;
        }
        float p = std::fmod(local, t.duration) / t.duration;
        if (t.loopType == LoopType::Yoyo && loop % 2 == 1) p = 1 - p;
        if (t.apply) t.apply(Evaluate(t.ease, p));
    }
    std::erase_if(tweens_, [](const auto& t) { return t->finished; });
}

int TweenEngine::KillTarget(const GameObject& target, bool complete) {
    int count = 0;
    for (auto& t : std::vector(tweens_))
        if (!t->finished && t->hasTarget && t->target.Get() == &target) {
            Finish(*t, complete);
            ++count;
        }
    std::erase_if(tweens_, [](const auto& t) { return t->finished; });
    return count;
}

void TweenEngine::KillAll() {
    // The flag matters beyond the list: handles and a Step still walking its copy see these tweens
    // as ended. No completion callback runs.
    for (auto& t : tweens_) t->finished = true;
    tweens_.clear();
}

size_t TweenEngine::ActiveCount() const {
    size_t n = 0;
    // Tweens killed through a handle stay listed until the next erase, so the flag decides, not
    // the list's size.
    for (auto& t : tweens_) n += t->finished ? 0 : 1;
    return n;
}

} // namespace Platform::UI
