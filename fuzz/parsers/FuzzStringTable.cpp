/*
 * Writes the input out as an asset, has two separately created localization managers load it and
 * looks up a few ids in each, so both loaders and their lookups meet the same bytes.
 */
#include "brimwell/Localization/LocalizationManager.h"
#include "framework/localization/HCLocalizationManager.h"
#include "fuzz/parsers/FuzzAssets.h"
#include "fuzz/parsers/FuzzTarget.h"
#include "platform/core/Debug.h"
#include "tests/support/Harness.h"

// The string table, read by both localization managers, fresh ones for every input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Malformed input is the norm here, and logging it would flood stderr.
    platform::Debug::SetStderrEnabled(false);
    const std::string path = WriteFuzzAsset(AsText(data, size));
    testing_support::Harness h;
    auto* game = h.scene().CreateObject("game")->AddComponent<Brimwell::Localization::LocalizationManager>();
    auto* framework =
        h.scene().CreateObject("framework")->AddComponent<HALCY::Common::HCLocalizationManager>();
    game->LoadStringAsset(path);
    framework->LoadStringAsset(path);
    for (int id : {1, 4, 36, 20001}) {
        (void)game->GetString(id);
        (void)framework->GetString(id);
    }
    return 0;
}
