// libFuzzer target: the Socket.IO packet decoder on any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/net/HCWsDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto packet = HALCY::Common::HCWsDecoder::Parse(text, error);
    // Either a packet made of the input's own bytes, or a reason.
    if (packet ? packet->json.size() + packet->nsp.size() > size + 1 : error.empty()) std::abort();
    return 0;
}
