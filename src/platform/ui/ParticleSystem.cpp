/*
 * Simulates particles as a list of ages, without positions. OnFrame ages and removes them even
 * while stopped, so Stop ends emission but lets living particles run out.
 */
#include "platform/ui/ParticleSystem.h"

#include <algorithm>

namespace Platform::UI {

void ParticleSystem::Play() {
    // Calling Play while already playing does not restart the cycle.
    if (!playing_) cycleTime_ = 0;
    playing_ = true;
}

void ParticleSystem::Stop() {
    playing_ = false;
    pending_ = 0;
}

void ParticleSystem::SetSpriteFrame(int index, SpritePtr sprite) {
    if (index < 0) return;
    // Skipped indices become null sprites.
    if (static_cast<size_t>(index) >= frames_.size()) frames_.resize(static_cast<size_t>(index) + 1);
    frames_[static_cast<size_t>(index)] = std::move(sprite);
}

SpritePtr ParticleSystem::SpriteFrame(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= frames_.size()) return nullptr;
    return frames_[static_cast<size_t>(index)];
}

void ParticleSystem::OnSceneStart() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnFrame(float dt) {
    for (auto& age : ages_) age += dt;
    // Runs before emission, so new particles start at age 0 and survive their first frame.
    std::erase_if(ages_, [this](float age) { return age >= startLifetime; });
    if (!playing_) return;
    cycleTime_ += dt;
    // Carries fractions between frames: 10 per second over 0.25 s adds 2.5, which emits 2 and
    // keeps 0.5.
    pending_ += std::max(0.0f, emissionRate) * dt;
    while (pending_ >= 1) {
        pending_ -= 1;
        ages_.push_back(0);
        ++emitted_;
    }
    if (!looping && cycleTime_ >= duration) Stop();
}

std::string ParticleSystem::Describe() const {
    return std::string(playing_ ? "particles playing " : "particles stopped ") + std::to_string(ages_.size());
}

} // namespace Platform::UI
