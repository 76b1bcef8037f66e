/*
 * Loads the same string table into both the game's and the framework's localization managers,
 * skipping a manager whose instance is null.
 */
#include "brimwell/Localization/LocalizationManager.h"
#include "framework/localization/HCLocalizationManager.h"
#include "game/scenes/internal/PanelBuilders.h"

void LoadStringTables() {
    constexpr const char* kTable = "json/LocalizationText";
    if (auto* game = Brimwell::Localization::LocalizationManager::Instance()) game->LoadStringAsset(kTable);
    if (auto* framework = HALCY::Common::HCLocalizationManager::Instance())
        framework->LoadStringAsset(kTable);
}
