/*
 * Keeps one text per id, in the current language only, merged from JSON tables and server replies.
 * Table loads pass through MergeTable, which overwrites earlier ids and records the source; parsed
 * replies only fill ids that are still free and record nothing. Because the other language columns
 * are not kept, a language change empties the map and reads the recorded tables again, and a
 * lookup for another country parses tables afresh. The language must therefore be set before a
 * table is merged.
 */
#include "framework/localization/HCLocalizationManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>

#include <nlohmann/json.hpp>

#include "framework/log/HCLogUtility.h"
#include "platform/core/Resources.h"
#include "platform/device/Device.h"

namespace HALCY::Common {
namespace {

HCLocalizationManager::AddressableTextLoader& addressableLoader() {
    // A function-local static is built on first use, so the loader can be set at any point during
    // start-up.
    static HCLocalizationManager::AddressableTextLoader loader;
    return loader;
}

std::optional<std::string> LoadAddressable(const std::string& address) {
    auto& loader = addressableLoader();
    return loader ? loader(address) : std::nullopt;
}

std::string EmptyText(int64_t id) { return std::to_string(id) + " is empty"; }

// An id given as a number or as text holding a whole number.
std::optional<int32_t> ReadId(const nlohmann::json* value) {
    if (!value) return std::nullopt;
    if (value->is_number_integer()) return value->get<int32_t>();
    if (value->is_number_float()) {
        double d = value->get<double>();
        if (d == static_cast<int32_t>(d)) return static_cast<int32_t>(d);
        return std::nullopt;
    }
    if (value->is_string()) {
        const std::string& s = value->get_ref<const std::string&>();
        int32_t id = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), id);
        // The whole string must be consumed: "42" gives 42, while "42a", " 42" and a number too
        // large for 32 bits give no id.
        if (ec == std::errc() && end == s.data() + s.size()) return id;
    }
    return std::nullopt;
}

// The result points into the given document and is valid only while that document lives unchanged;
// null means not an object or no such key.
const nlohmann::json* Member(const nlohmann::json& object, const std::string& key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it != object.end() ? &*it : nullptr;
}

const nlohmann::json* Array(const nlohmann::json& root, const std::string& key) {
    const nlohmann::json* a = Member(root, key);
    return a && a->is_array() ? a : nullptr;
}

// The text of an entry in a language column, or "<id> is empty" when missing or empty.
std::string TextIn(const nlohmann::json& entry, const std::string& language, int32_t id) {
    const nlohmann::json* v = Member(entry, language);
    // A value that is not a string counts as missing, so a number in the column of entry 7 reads
    // as "7 is empty".
    if (v && v->is_string() && !v->get_ref<const std::string&>().empty()) return v->get<std::string>();
    return EmptyText(id);
}

}  // namespace

const char* LanguageTypeName(LanguageType type) {
    switch (type) {
        case LanguageType::kr: return "kr";
        case LanguageType::jp: return "jp";
        case LanguageType::en: return "en";
        case LanguageType::max: break;
    }
    return "max";
}

void HCLocalizationManager::SetAddressableTextLoader(AddressableTextLoader loader) {
    addressableLoader() = std::move(loader);
}

// Accepts both locale codes and column names, so converting a result again leaves it unchanged.
// The comparison is case-sensitive: "KO" would end up as "en", which is why
// InitLocalizationManager lowers its input first.
std::string HCLocalizationManager::ConvertToLanguageType(const std::string& languageCode) {
    if (languageCode == "ko" || languageCode == "kr") return "kr";
    if (languageCode == "ja" || languageCode == "jp") return "jp";
    return "en";
}

std::string HCLocalizationManager::ConvertToLanguageCode(const std::string& languageType) {
    if (languageType == "kr") return "ko";
    if (languageType == "jp") return "ja";
    return "en";
}

void HCLocalizationManager::SetLanguage(const std::string& value) {
    _language = ConvertToLanguageType(value);
    Reload();
}

void HCLocalizationManager::InitLocalizationManager(const std::string& languageCode) {
    std::string code;
    if (!languageCode.empty()) {
        std::string lowered = languageCode;
        // The parameter is unsigned char because std::tolower is undefined for negative values,
        // which a plain char can hold for non-ASCII bytes.
        std::ranges::transform(lowered, lowered.begin(), [](unsigned char c) { return std::tolower(c); });
        code = ConvertToLanguageType(lowered);
    } else {
        switch (platform::Device::systemLanguage()) {
            case platform::SystemLanguage::Korean: code = "kr"; break;
            case platform::SystemLanguage::Japanese: code = "jp"; break;
            default: code = "en"; break;
        }
    }
    // The language comes first, since merging picks its column from it. If the enclosed table was
    // loaded before and the language changes, Reload has already read it again and the next call
    // skips it.
    SetLanguage(code);
    LoadStringAsset("json/LocalizationText_Enclosed");
}

bool HCLocalizationManager::NormalizeLanguage() {
    LanguageType type = LanguageType::en;
    if (_language == "kr")
        type = LanguageType::kr;
    else if (_language == "jp")
        type = LanguageType::jp;
    else
        _language = "en";
    // The type starts as max, which no language maps to, so the first call reports a change even
    // for English.
    bool changed = type != _currentLanguageType;
    _currentLanguageType = type;
    return changed;
}

void HCLocalizationManager::Reload() {
    if (!NormalizeLanguage()) return;
    stringDic.clear();
    // The list is moved out because LoadStringAsset skips recorded paths; each table that loads
    // again puts its own path back. The explicit clear gives the moved-from vector a known empty
    // state.
    std::vector<std::string> paths = std::move(loadAssetPaths);
    loadAssetPaths.clear();
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) LoadStringAsset(*it);
    // Raised after the tables are read, so listeners that call GetString get texts in the new
    // language.
    OnChangeLanguageType(_currentLanguageType);
}

void HCLocalizationManager::StartFirstLoad() {
    // Runs before the first table is read. If no language was chosen by then, NormalizeLanguage
    // settles on "en", so that merging has a column to read. The flag says that loading has begun,
    // not that a table was found.
    if (init_) return;
    init_ = true;
    NormalizeLanguage();
}

void HCLocalizationManager::LoadStringAsset(const std::string& assetPath) {
    if (assetPath.empty() || std::ranges::find(loadAssetPaths, assetPath) != loadAssetPaths.end()) return;
    StartFirstLoad();
    auto text = platform::Resources::LoadText(assetPath);
    if (!text) {
        HCLogUtility::Log("Load failed localization json = {0}", assetPath);
        return;
    }
    MergeTable(assetPath, *text);
}

void HCLocalizationManager::LoadStringAssetByAddressable(const std::string& address) {
    if (address.empty()) return;
    StartFirstLoad();
    auto text = LoadAddressable(address);
    if (!text) {
        HCLogUtility::Log("Load failed localization json = {0}", address);
        return;
    }
    MergeTable(address, *text);
}

void HCLocalizationManager::MergeTable(const std::string& source, const std::string& text) {
    HCLogUtility::Log("Start Load localization json = {0}", source);
    // With exceptions turned off, malformed text comes back as a discarded value, which is tested
    // next.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        HCLogUtility::LogError("Malformed localization json = {0}", source);
        return;
    }
    if (const nlohmann::json* list = Array(root, "StringList")) {
        for (const nlohmann::json& entry : *list) {
            std::optional<int32_t> id = ReadId(Member(entry, "String_id"));
            if (!id) continue;
            // Assignment lets a later table replace an earlier text, unlike
            // ParseJsonLocalizationText, which keeps the first.
            stringDic[*id] = TextIn(entry, _language, *id);
        }
    }
    HCLogUtility::Log("Finish Load localization json = {0}", source);
    // Recorded only after a successful parse, so a malformed table can be requested again and is
    // not retried by Reload.
    loadAssetPaths.push_back(source);
}

void HCLocalizationManager::ParseServerLocalizationText(const nlohmann::json& rootObj) {
    ParseJsonLocalizationText(rootObj, "content", "string_id");
}

void HCLocalizationManager::ParseJsonLocalizationText(const nlohmann::json& rootObj,
                                                      const std::string& rootContent,
                                                      const std::string& objStr) {
    const nlohmann::json* list = Array(rootObj, rootContent);
    if (!list) return;
    const std::string idKey = objStr.empty() ? "String_id" : objStr;
    for (const nlohmann::json& entry : *list) {
        std::optional<int32_t> id = ReadId(Member(entry, idKey));
        if (!id) continue;
        // Ids from loaded tables count as used too, so a reply can add texts but not replace them.
        if (stringDic.contains(*id)) {
            HCLogUtility::LogError("{0} is Already Used.", *id);
            continue;
        }
        stringDic.emplace(*id, TextIn(entry, _language, *id));
    }
}

std::string HCLocalizationManager::GetString(int32_t stringNumber) const {
    auto it = stringDic.find(stringNumber);
    if (it != stringDic.end()) return it->second;
    std::string warning = "[HCLocalizationManager] Fail GetString " + std::to_string(stringNumber) +
                          "!! stringDic Count : " + std::to_string(stringDic.size()) +
                          ", loadAssetPaths Count : " + std::to_string(loadAssetPaths.size());
    if (!loadAssetPaths.empty()) {
        warning += "\n\nloadAssetPaths => {";
        for (size_t i = 0; i < loadAssetPaths.size(); ++i)
            warning += (i == 0 ? "\n    " : ",\n    ") + loadAssetPaths[i];
        warning += "\n}";
    }
    HCLogUtility::LogWarning("{0}", warning);
    return EmptyText(stringNumber);
}

std::string HCLocalizationManager::GetString(int32_t stringNumber, const std::string& country) const {
    const std::string language = country == "KR" ? "kr" : country == "JP" ? "jp" : "en";
    if (language == _language) return GetString(stringNumber);
    // Newest first, so that a later table takes precedence here as it does in MergeTable.
    for (auto it = loadAssetPaths.rbegin(); it != loadAssetPaths.rend(); ++it) {
        // Only recorded sources with ".txt" in their name are tried as content addresses; a
        // resource path such as "json/LocalizationText_Enclosed" is passed over.
        if (it->find(".txt") == std::string::npos) continue;
        auto text = LoadAddressable(*it);
        if (!text) continue;
        nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
        const nlohmann::json* list = root.is_discarded() ? nullptr : Array(root, "StringList");
        if (!list) continue;
        for (const nlohmann::json& entry : *list)
            if (ReadId(Member(entry, "String_id")).value_or(0) == stringNumber)
                return TextIn(entry, language, stringNumber);
    }
    // An unknown id gives an empty string here, while an entry found without a text in that
    // language gives "<id> is empty".
    return {};
}

void HCLocalizationManager::DebugOutputStringList(const std::string& path) const {
    // Binary mode keeps each "\n" as written on every platform; the map yields the ids in
    // ascending order.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const auto& [id, text] : stringDic) out << id << " : " << text << " \n";
}

}  // namespace HALCY::Common
