// The tween preset file on arbitrary bytes: a damaged file ends in
// TLResourceError, never a crash, a hang or a runaway allocation.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/tween/tl_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto resource = TLResource::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
        (void)resource->GetElement("Show");
    } catch (const TLResourceError&) {
    }
    return 0;
}
