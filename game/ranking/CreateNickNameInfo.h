#pragma once
#include <string>

// The player's ranking identity.
struct CreateNickNameInfo {
    std::string nickName;
    std::string nationCode;  // two-letter country code

    bool operator==(const CreateNickNameInfo&) const = default;
};
