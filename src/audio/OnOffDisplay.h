#pragma once
// What shows the sound toggle's state: an on or an off look. The lobby's picture pair is one;
// the toggle drives them without knowing the areas above it. Main thread only.
#include "platform/engine/Component.h"

namespace Morrowgate::KestroCasino {

class OnOffDisplay : public Platform::Component {
public:
    virtual void Toggle(bool on) = 0;
};

} // namespace Morrowgate::KestroCasino
