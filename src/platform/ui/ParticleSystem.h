#pragma once
// A UI particle emitter: play, stop (emission ends, live particles fade out over their life),
// clear, emission rate over time and the sprite frames of its texture-sheet animation. Particles
// are counted, not drawn; ages advance in the frame hook.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/Sprite.h"

namespace Platform::UI {

class ParticleSystem : public Component {
public:
    float emissionRate = 10;  // particles per second while playing
    float startLifetime = 1;  // seconds
    float duration = 5;       // one emission cycle
    bool looping = true;
    bool playOnAwake = false;

    void Play();
    void Stop();
    void Clear() { ages_.clear(); }
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return playing_; }
    size_t ParticleCount() const { return ages_.size(); }
    long long EmittedTotal() const { return emitted_; }

    // The texture-sheet animation: frame index -> sprite; grows as frames are set.
    void SetSpriteFrame(int index, SpritePtr sprite);
    SpritePtr SpriteFrame(int index) const;
    int SpriteFrameCount() const { return static_cast<int>(frames_.size()); }

    std::string Describe() const override;

protected:
    void OnSceneStart() override;
    void OnFrame(float dt) override;

private:
    std::vector<float> ages_;
    std::vector<SpritePtr> frames_;
    float pending_ = 0;
    float cycleTime_ = 0;
    long long emitted_ = 0;
    bool playing_ = false;
};

} // namespace Platform::UI
