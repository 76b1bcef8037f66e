#include "fuzz/parsers/FuzzTarget.h"
#include "game/ranking/CreateNickNameInfo.h"
#include "game/records/EncryptedPrefs.h"
#include "game/records/InfiniteModeSaveData.h"
#include "game/records/RecordFormat.h"
#include "game/records/RecordSettings.h"

// The stored record lists: the binary format straight, and the obscured text form the store holds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = AsText(data, size);
    platform::ByteView bytes(text);
    (void)RecordFormat::Read<InfiniteModeSaveDataPref>(bytes);
    (void)RecordFormat::Read<CreateNickNameInfo>(bytes);
    static const std::string phrase = RecordSettings::Load().value_or(RecordSettings{}).valuePassPhrase;
    if (auto revealed = EncryptedPrefs::Reveal(text, phrase))
        (void)RecordFormat::Read<InfiniteModeSaveDataPref>(platform::ByteView(*revealed));
    return 0;
}
