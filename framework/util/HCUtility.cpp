/*
 * Gathers stateless helpers: template copies and walks over object trees, hashes and byte texts,
 * size texts, folder creation, and checks of typed passwords and mail addresses. The tree walks
 * are recursive and accept a null object, which ends them at once. The password and mail checks
 * are built from the small character tests and Split below, and work on single bytes, so a
 * non-ASCII character counts as several. Failures come back as nullptr, false, '\0' or an empty
 * text.
 */
#include "framework/util/HCUtility.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "framework/log/HCLogUtility.h"
#include "platform/core/Engine.h"
#include "platform/core/Format.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/crypto/Digest.h"
#include "platform/device/Device.h"

using platform::SceneObject;

namespace HALCY::Common {
namespace {

constexpr std::string_view kSpecialChars = "~!@#$%^&*()[]|;':\",.\\/<>?-=_+";

bool IsSpecial(char c) { return kSpecialChars.find(c) != std::string_view::npos; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The cast is needed: isspace is undefined for a negative char, which bytes of non-ASCII text can
// be.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

template <class P>
bool Any(const std::string& s, P p) {
    return std::any_of(s.begin(), s.end(), p);
}

// Keeps empty parts, so "a@" gives "a" and "", and an empty text gives one empty part. The parts
// are views into `s`, whose characters must outlive them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Runs one step past the last character so that the final part is stored too.
    for (size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == sep) {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

}  // namespace

SceneObject* HCUtility::InitPrefab(const std::string& path) {
    SceneObject* proto = LoadPrefab(path);
    if (!proto) return nullptr;
    platform::Engine& engine = platform::Engine::Get();
    // Without an active scene the copy goes to the persistent scene, so a found template has a
    // scene to be placed in.
    platform::Scene* scene = engine.activeScene() ? engine.activeScene() : &engine.persistentScene();
    SceneObject* copy = platform::Instantiate(*proto, *scene);
    copy->localPosition = {};
    copy->localEulerAngles = {};
    copy->localScale = platform::Vec3::one();
    return copy;
}

SceneObject* HCUtility::LoadPrefab(const std::string& path) {
    return platform::Resources::LoadTemplate(path);
}

void HCUtility::CopyToClipboard(const std::string& text) { platform::Device::SetClipboard(text); }
std::string HCUtility::PasteFromClipboard() { return platform::Device::clipboard(); }

void HCUtility::DestroyAllChild(SceneObject* obj) {
    if (!obj) return;
    obj->SetActive(true);
    // Destruction is deferred, so code that runs right after this call may still find the
    // children.
    for (SceneObject* child : obj->children()) platform::Destroy(child);
}

void HCUtility::SetLayerChildObject(SceneObject* obj, int layer) {
    if (!obj) return;
    obj->layer = layer;
    for (SceneObject* child : obj->children()) SetLayerChildObject(child, layer);
}

void HCUtility::recordingChildObject(SceneObject* rootBone,
                                     std::map<std::string, SceneObject*>& recordingDic) {
    if (!rootBone) return;
    for (SceneObject* child : rootBone->children()) {
        // A child is entered before its own descendants, so on equal names a parent wins over what
        // lies below it. rootBone itself is not entered.
        recordingDic.try_emplace(child->name, child);
        recordingChildObject(child, recordingDic);
    }
}

SceneObject* HCUtility::FindObjectFromName(SceneObject* obj, std::string_view Name) {
    if (!obj) return nullptr;
    if (obj->name == Name) return obj;
    for (SceneObject* child : obj->children())
        if (SceneObject* found = FindObjectFromName(child, Name)) return found;
    return nullptr;
}

std::string HCUtility::MakeByteString(const platform::Bytes& inData) {
    std::string out;
    // Without separators the text cannot be turned back into bytes: {1, 23} and {12, 3} both give
    // "123".
    for (unsigned char b : inData) out += std::to_string(b);
    return out;
}

std::string HCUtility::ComputeSha256HashString(const std::string& rawData) {
    return platform::Digest::Hex(platform::Digest::Sha256(rawData));
}

platform::Bytes HCUtility::ComputeSha256HashByte(const std::string& rawData) {
    return platform::Digest::Sha256(rawData);
}

std::string HCUtility::ByteToString(const platform::Bytes& strByte) {
    return platform::ByteView(strByte).str();
}
platform::Bytes HCUtility::StringToByte(const std::string& str) {
    return platform::Bytes(str.begin(), str.end());
}

std::string HCUtility::ConvertSizeToString(int64_t size) {
    // Exactly 1024 still counts as bytes, and so does a negative size. 1536 gives 1536 / 1024 =
    // "1.5KB", and 1048576 is the first size shown in MB.
    if (size <= 1024) return platform::FormatOrRaw("{0}B", size);
    if (size < 1048576) return platform::FormatOrRaw("{0:0.0}KB", static_cast<double>(size) / 1024.0);
    return platform::FormatOrRaw("{0:0.0}MB", static_cast<double>(size) / 1048576.0);
}

std::string HCUtility::EnsureDirectoryExists(const std::string& path) {
    // The part after the last '/' is taken as a file name: "a/b" creates only "a", while "a/b/"
    // creates "a/b". A bare "b.txt" has no folder part and is returned as it is.
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) return path;
    std::error_code ec;
    // A folder that already exists is no error here; a file standing in its place is.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        HCLogUtility::LogError("{0}", ec.message());
        return {};
    }
    return path;
}

char HCUtility::OnValidatePasswordInput(const std::string& text, int /*charIndex*/, char addedChar) {
    // `text` is the content before the insertion, so at 19 characters one more is still accepted.
    if (text.size() >= 20) return '\0';
    bool allowed =
        IsAsciiLetter(addedChar) || IsDigit(addedChar) || IsSpace(addedChar) || IsSpecial(addedChar);
    return allowed ? addedChar : '\0';
}

bool HCUtility::IsValidPassword(const std::string& password) {
    if (password.size() < 8 || password.size() > 99) return false;
    // "abcd123!" passes with 8 characters, while "abcd1234" fails for want of a special character
    // and "abc 123!" because of the space.
    return !Any(password, IsSpace) && Any(password, IsDigit) && Any(password, IsAsciiLetter) &&
           Any(password, IsSpecial);
}

bool HCUtility::IsValidPasswordSize(const std::string& password) {
    return password.size() >= 8 && password.size() <= 20;
}

bool HCUtility::IsValidPasswordeIncludeLowerCase(const std::string& password) {
    return Any(password, [](char c) { return c >= 'a' && c <= 'z'; });
}

bool HCUtility::IsValidPasswordeIncludeNumber(const std::string& password) { return Any(password, IsDigit); }

bool HCUtility::IsValidPasswordeIncludeSpecialChars(const std::string& password) {
    return Any(password, IsSpecial);
}

bool HCUtility::IsValidEmail(const std::string& address) {
    if (address.find('@') == std::string::npos) return false;
    auto parts = Split(address, '@');
    // Exactly one '@' gives two parts; "a@b@c" gives three and is refused.
    if (parts.size() != 2 || parts[1].empty()) return false;
    auto domain = Split(parts[1], '.');
    return domain.size() >= 2 && !domain[1].empty();
}

int64_t HCUtility::GetElapsedMilliseconds(std::chrono::steady_clock::time_point& sw) {
    auto now = std::chrono::steady_clock::now();
    int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - sw).count();
    // The same clock reading ends this interval and starts the next, so the time between two calls
    // is not missed. The result is cut to whole milliseconds: 2.9 ms returns 2.
    sw = now;
    return ms;
}

}  // namespace HALCY::Common
