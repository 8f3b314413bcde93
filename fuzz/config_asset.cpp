// The configuration asset's JSON text. Text that is not a usable asset is refused with
// InvalidDataException only, and never with a value of the text in the message.
#include <exception>

#include "FuzzSupport.h"
#include "framework/core/Config.h"
#include "framework/exceptions/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        Ostrel::Core::Config::FromJsonText(Fuzz::Text(data, size));
    } catch (const Ostrel::Exceptions::InvalidDataException&) {
    } catch (const std::exception& error) {
        Fuzz::Fault(std::string("the configuration reader raised something other than InvalidDataException: ") +
                    error.what());
    }
    return 0;
}
