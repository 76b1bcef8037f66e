#pragma once
#include <string>

#include "brimwell/Localization/LocalizationManager.h"

// The game localization's text for an id ("<id> is empty" when it has none; empty once the
// application is quitting).
inline std::string GameText(int id) {
    auto* manager = Brimwell::Localization::LocalizationManager::Instance();
    return manager ? manager->GetString(id) : std::string();
}
