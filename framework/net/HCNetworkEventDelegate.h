#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace HALCY::Common {

// The callbacks a user registers with a network module; any may be empty.
struct HCNetworkEventDelegate {
    std::function<void(int64_t responseCode, const std::string& err)> onHttpError;
    std::function<void(const std::string& method, const std::string& data)> onHttpSuccess;
    std::function<void()> onOpen, onClose, onError;
    std::function<void(const std::vector<unsigned char>& data)> onReceivedBytes;
    std::function<void(const std::string& data)> onReceivedStrings;
};

}  // namespace HALCY::Common
