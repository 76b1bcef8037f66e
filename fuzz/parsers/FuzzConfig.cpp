/*
 * Feeds arbitrary bytes as text to the settings system, first as a whole settings file and then,
 * up to the first line break, as one console line.
 */
#include "framework/log/HCConfigSystem.h"
#include "fuzz/parsers/FuzzTarget.h"
#include "platform/core/Debug.h"
#include "tests/support/Harness.h"

// The settings text ("config_real" and the console's lines): tokenised, then applied to the
// registered entries.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::Debug::SetStderrEnabled(false);
    // Static, so the set-up runs once per process and later inputs reuse the same configuration
    // object.
    static testing_support::Harness* harness = [] {
        auto* h = new testing_support::Harness;
        HALCY::Common::HCConfigSystem::Instance()->InitConfigSystem();
        return h;
    }();
    (void)harness;
    auto* config = HALCY::Common::HCConfigSystem::Instance();
    const std::string text = AsText(data, size);
    auto tokens = config->ReadConfig("config_real", text);
    config->ParseConfig(tokens, true);
    (void)config->ExecuteConfig(text.substr(0, text.find('\n')));
    return 0;
}
