/*
 * Guards the figures' animation calls: Play and Queue first look the name up in the figure's
 * current art, and return null instead of touching the animation state when it is not there.
 */
#include "lobby/chrome/ChromeAnimation.h"

#include "framework/logging/OstrelLogger.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/SkeletonAnimation.h"

namespace ChromeAnimation {

bool Has(const Platform::UI::SkeletonAnimation* figure, const std::string& name) {
    return figure && figure->skeletonData && figure->skeletonData->HasAnimation(name);
}

namespace {

// Has is the silent test; this one also logs. A null figure gets no warning, as there is no object
// to name.
bool Check(const Platform::UI::SkeletonAnimation* figure, const std::string& name) {
    if (Has(figure, name)) return true;
    if (figure)
        Ostrel::Logging::OstrelLogger::Warning(figure->Object().Name() + " - the art has no animation \"" + name + "\"");
    return false;
}

} // namespace

Platform::UI::TrackEntryPtr Play(Platform::UI::SkeletonAnimation* figure, const std::string& name, bool loop, int track) {
    return Check(figure, name) ? figure->State().SetAnimation(track, name, loop) : nullptr;
}

Platform::UI::TrackEntryPtr Queue(Platform::UI::SkeletonAnimation* figure, const std::string& name, bool loop, int track) {
    return Check(figure, name) ? figure->State().AddAnimation(track, name, loop, 0) : nullptr;
}

} // namespace ChromeAnimation
