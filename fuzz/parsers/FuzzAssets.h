#pragma once
#include <string>

#include "tests/support/TempAssets.h"

// The resource "json/FuzzInput" holding the given text, in a folder kept for the whole run.
inline std::string WriteFuzzAsset(const std::string& text) {
    static testing_support::TempAssets assets;
    assets.Write("json/FuzzInput.json", text);
    return "json/FuzzInput";
}
