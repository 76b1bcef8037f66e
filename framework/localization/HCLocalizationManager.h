#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "framework/HCSingleton.h"
#include "platform/core/Event.h"

namespace HALCY::Common {

// The enumerator names are the language columns of the string tables; max: none applied yet.
enum class LanguageType { kr = 0, jp = 1, en = 2, max = 3 };
const char* LanguageTypeName(LanguageType type);

using ChangeLanguageTypeEvent = platform::Event<LanguageType>;

// The framework's string tables, Korean, Japanese and English, from text assets, from the
// addressable content loader and from server replies. An id without a text in the current
// language reads as "<id> is empty". Writing another language reloads the text-asset tables
// (last loaded first) and raises OnChangeLanguageType.
class HCLocalizationManager : public HCSingleton<HCLocalizationManager> {
    JB_COMPONENT(HCLocalizationManager)
public:
    // Reads a text asset by address and waits for it; set by the content module. Without one,
    // addressable loads find nothing.
    using AddressableTextLoader = std::function<std::optional<std::string>(const std::string& address)>;
    static void SetAddressableTextLoader(AddressableTextLoader loader);

    const std::string& Language() const { return _language; }
    // Takes the code through ConvertToLanguageType ("ko" becomes "kr", "ja" "jp", else "en").
    void SetLanguage(const std::string& value);
    LanguageType CurrentLanguageType() const { return _currentLanguageType; }
    bool Init() const { return init_; }
    // The current code as a locale code: "ko", "ja" or "en".
    std::string LanguageCode() const { return ConvertToLanguageCode(_language); }

    static std::string ConvertToLanguageType(const std::string& languageCode);
    static std::string ConvertToLanguageCode(const std::string& languageType);

    // Picks the language from the code (the system language when empty) and loads the
    // enclosed table "json/LocalizationText_Enclosed".
    void InitLocalizationManager(const std::string& languageCode);

    // A table by resource path; a path already loaded is skipped, a missing one is logged and not
    // recorded, a malformed one is logged and leaves the rest. Later duplicates win.
    void LoadStringAsset(const std::string& assetPath);
    // A table by content address; loaded (and recorded) again each time it is asked for.
    void LoadStringAssetByAddressable(const std::string& address);
    // A server reply: texts under "content", ids under "string_id". Earlier ids win.
    void ParseServerLocalizationText(const nlohmann::json& rootObj);
    // The array under rootContent, ids under objStr ("String_id" when empty). Earlier ids win.
    void ParseJsonLocalizationText(const nlohmann::json& rootObj, const std::string& rootContent,
                                   const std::string& objStr);

    bool IsString(int32_t stringNumber) const { return stringDic.contains(stringNumber); }
    std::string GetString(int32_t stringNumber) const;
    // The text in the language of a country code ("KR", "JP", otherwise English), looked up in
    // the addressable tables when that is not the current language; empty when not found.
    std::string GetString(int32_t stringNumber, const std::string& country) const;
    // Every loaded entry as "<id> : <text> \n", replacing the file.
    void DebugOutputStringList(const std::string& path) const;

    ChangeLanguageTypeEvent OnChangeLanguageType;
    const std::vector<std::string>& LoadAssetPaths() const { return loadAssetPaths; }

private:
    bool NormalizeLanguage();  // true when the language type changed
    void Reload();
    void StartFirstLoad();
    void MergeTable(const std::string& source, const std::string& text);

    LanguageType _currentLanguageType = LanguageType::max;
    std::string _language;
    std::vector<std::string> loadAssetPaths;
    std::map<int32_t, std::string> stringDic;
    bool init_ = false;
};

}  // namespace HALCY::Common
