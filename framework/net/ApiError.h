#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "platform/net/WebRequest.h"

namespace HALCY::Common {

// A failed request as the framework's download code reports it.
struct ApiError {
    ApiError(platform::WebRequest::Result result, int64_t responseCode, std::string message,
             std::string resBody)
        : result(result),
          responseCode(responseCode),
          message(std::move(message)),
          resBody(std::move(resBody)) {}

    platform::WebRequest::Result result;
    int64_t responseCode;
    std::string message;
    std::string resBody;
};

}  // namespace HALCY::Common
