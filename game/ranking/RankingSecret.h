#pragma once
#include <string>

// The secret the ranking service gave with the player's nickname; it proves the nickname is ours.
struct RankingSecret {
    std::string secret;
};
