#pragma once
// A grid strip whose width follows its number of cells. Main thread only.
#include "platform/engine/Component.h"

namespace Morrowgate::KestroCasino {

class DynamicGridView : public Platform::Component {
public:
    // No cells hide the view. The height stays.
    void SetWidth(int cellCount);
};

} // namespace Morrowgate::KestroCasino
