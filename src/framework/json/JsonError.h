#pragma once
#include <stdexcept>

namespace Ostrel::Json {

// Raised when a text is not JSON or a value does not fit the member it is read into. The message
// names where in the document the problem is and what was found, never the value itself.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Ostrel::Json
