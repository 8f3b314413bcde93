/*
 * Answers lookups by exact name in the skin list and the animation table, and builds the shared,
 * read-only instance.
 */
#include "platform/ui/SkeletonData.h"

#include <algorithm>
#include <stdexcept>

namespace Platform::UI {

bool SkeletonData::HasSkin(const std::string& skin) const {
    return std::find(skins.begin(), skins.end(), skin) != skins.end();
}

float SkeletonData::Duration(const std::string& animation) const {
    auto it = animations.find(animation);
    // Throws rather than returning 0, so a misspelt name cannot pass for an animation of no
    // length.
    if (it == animations.end()) throw std::invalid_argument("Animation not found: " + animation);
    return it->second;
}

std::shared_ptr<const SkeletonData> SkeletonData::Create(std::string name, std::map<std::string, float> animations,
                                                         std::vector<std::string> skins) {
    // The initialiser fills the members in their declared order, so reordering them in the struct
    // affects this line.
    return std::make_shared<const SkeletonData>(SkeletonData{std::move(name), std::move(animations), std::move(skins)});
}

} // namespace Platform::UI
