#pragma once
#include <optional>
#include <string>

// Deployment settings of the stored records: the two pass phrases that obscure the encrypted
// lists, from the resource "config/records" (JSON with "keyPassPhrase" and "valuePassPhrase"),
// each overridable by JELLYBOX_RECORDS_KEY_PHRASE and JELLYBOX_RECORDS_VALUE_PHRASE. They must
// never change between versions, or earlier saves can no longer be read.
struct RecordSettings {
    std::string keyPassPhrase;
    std::string valuePassPhrase;

    static constexpr const char* kResource = "config/records";
    // None (logged as an error) when either phrase is missing or empty.
    static std::optional<RecordSettings> Load();
};
