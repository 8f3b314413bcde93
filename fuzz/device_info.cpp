// The device description file's JSON text. Reading never fails: bad text leaves the defaults,
// and a value that was read is the one the text gave.
#include <exception>

#include "FuzzSupport.h"
#include "platform/device/DeviceInfo.h"
#include "platform/log/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Platform::Log::SetDefaultSinkEnabled(false), true);
    (void)quiet;
    try {
        Platform::DeviceInfo::FromJsonText(Fuzz::Text(data, size));
    } catch (const std::exception& error) {
        Fuzz::Fault(std::string("the device reader raised: ") + error.what());
    }
    return 0;
}
