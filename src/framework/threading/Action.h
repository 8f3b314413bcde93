#pragma once
// A parameterless action handed to the main thread.
#include <functional>

namespace Ostrel::Threading {

using Action = std::function<void()>;

} // namespace Ostrel::Threading
