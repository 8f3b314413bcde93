#pragma once
// The column background of an event column or button: shown for a tag that names a skin, dressed
// once the event lobby's art has reached it, hidden when the art has no such skin. Main thread
// only.
#include <functional>
#include <string>

namespace Platform::UI {
class SkeletonAnimation;
}

namespace Morrowgate::KestroCasino {

class AssetBundleSkeletonGraphic;

struct ColumnBackground {
    // Shows the background and runs `dress` once its art is in (at once when it already is, or
    // when the background has no art copier).
    static void ShowWhenArtIn(Platform::UI::SkeletonAnimation* background, AssetBundleSkeletonGraphic* art,
                              std::function<void()> dress);
    // Fades in, then idles, in the tag's skin; false (and hidden) for a skin the art lacks.
    static bool Apply(Platform::UI::SkeletonAnimation* background, const std::string& tag);
};

} // namespace Morrowgate::KestroCasino
