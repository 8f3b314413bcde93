#pragma once
// Skeletal-animation data as the art delivers it: named animations with their durations and the
// skin names. Shared by every figure that shows the same art.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform::UI {

struct SkeletonData {
    std::string name;
    std::map<std::string, float> animations; // name -> duration in seconds
    std::vector<std::string> skins{"default"};

    bool HasAnimation(const std::string& animation) const { return animations.count(animation) > 0; }
    bool HasSkin(const std::string& skin) const;
    // Throws std::invalid_argument for an unknown name.
    float Duration(const std::string& animation) const;

    static std::shared_ptr<const SkeletonData> Create(std::string name, std::map<std::string, float> animations,
                                                      std::vector<std::string> skins = {"default"});
};

using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

} // namespace Platform::UI
