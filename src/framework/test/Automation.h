#pragma once
// The line an external test driver reads to find where to tap a button:
//   Automation[e=button&name=Play&x=540&y=419&screenwidth=1080]
// x and y are whole screen pixels, truncated toward zero, y counted from the top edge. Written
// only when the configuration is not the production environment. Main thread.
#include <string>
#include <string_view>

#include "platform/engine/RectTransform.h"

namespace Morrowgate::KestroCasino {

class Automation {
public:
    Automation() = delete;

    static void LogButtonPosition(const Platform::RectTransform& transform, std::string_view buttonName);

    // The line itself, for a screen of the given size.
    static std::string ButtonPositionLine(Platform::Vec2 worldPosition, std::string_view buttonName,
                                          int screenWidth, int screenHeight);
};

} // namespace Morrowgate::KestroCasino
