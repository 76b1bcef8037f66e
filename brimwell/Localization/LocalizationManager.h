#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "brimwell/Utility/Singleton.h"
#include "platform/core/Event.h"

namespace Brimwell::Localization {

// The enumerator names are the language columns of the string tables; max: none applied yet.
enum class LanguageType { jp = 0, en = 1, max = 2 };
const char* LanguageTypeName(LanguageType type);

using ChangeLanguageTypeEvent = platform::Event<LanguageType>;

// The game's string tables, Japanese and English. Texts are found by whole-number id; an id
// without a text in the current language reads as "<id> is empty". Tables stay loaded; writing
// another language reloads each of them in their load order and raises OnChangeLanguageType.
class LocalizationManager : public Utility::Singleton<LocalizationManager> {
    JB_COMPONENT(LocalizationManager)
public:
    // The code starts from the system language (Korean "kr", Japanese "jp", otherwise "en").
    void Awake() override;

    const std::string& Language() const { return language; }
    // Stores the code as given; any code but "jp" settles as English.
    void SetLanguage(const std::string& value);
    LanguageType CurrentLanguageType() const { return _currentLanguageType; }
    bool Init() const { return init_; }

    // A table by resource path ("json/LocalizationText"); a path already loaded is skipped, a
    // missing one is logged and not recorded, a malformed one is logged and leaves the rest.
    void LoadStringAsset(const std::string& assetPath);
    std::string GetString(int32_t stringNumber) const;

    ChangeLanguageTypeEvent OnChangeLanguageType;
    const std::vector<std::string>& LoadAssetPaths() const { return loadAssetPaths; }

private:
    bool NormalizeLanguage();  // true when the language type changed
    void Reload();

    LanguageType _currentLanguageType = LanguageType::max;
    std::string language;
    std::vector<std::string> loadAssetPaths;
    std::map<int32_t, std::string> stringDic;
    bool init_ = false;
};

}  // namespace Brimwell::Localization
