#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace platform {
class SceneObject;
}

namespace HALCY::Common {

// Template loading and small helpers for texts, hashes, sizes, folders and input checks.
class HCUtility {
public:
    // A copy of the template at `path` as a root of the active scene, at the origin with unit
    // scale and no rotation; nullptr when there is no such template.
    static platform::SceneObject* InitPrefab(const std::string& path);
    // The template itself (not a copy); nullptr when missing.
    static platform::SceneObject* LoadPrefab(const std::string& path);

    static void CopyToClipboard(const std::string& text);
    static std::string PasteFromClipboard();

    // Activates `obj`, then destroys (deferred) every direct child.
    static void DestroyAllChild(platform::SceneObject* obj);
    static void SetLayerChildObject(platform::SceneObject* obj, int layer);
    // Every descendant of rootBone, depth first, under its name; names already in the map keep
    // their first object.
    static void recordingChildObject(platform::SceneObject* rootBone,
                                     std::map<std::string, platform::SceneObject*>& recordingDic);
    // `obj` or its first descendant (depth first) with that name; nullptr when none.
    static platform::SceneObject* FindObjectFromName(platform::SceneObject* obj, std::string_view Name);

    // The bytes' decimal values one after the other, without separators.
    static std::string MakeByteString(const platform::Bytes& inData);
    static std::string ComputeSha256HashString(const std::string& rawData);  // 64 lower-case hex digits
    static platform::Bytes ComputeSha256HashByte(const std::string& rawData);
    static std::string ByteToString(const platform::Bytes& strByte);  // the system's encoding: UTF-8
    static platform::Bytes StringToByte(const std::string& str);

    // "1024B", "1.5KB", "3.0MB".
    static std::string ConvertSizeToString(int64_t size);
    // Creates the folder part of `path` when missing; the empty text (error logged) on failure.
    static std::string EnsureDirectoryExists(const std::string& path);

    // The character to insert, or '\0' to refuse it: nothing once the text has 20 characters,
    // else only ASCII letters, digits, white space and the password special characters.
    static char OnValidatePasswordInput(const std::string& text, int charIndex, char addedChar);
    static bool IsValidPassword(const std::string& password);
    static bool IsValidPasswordSize(const std::string& password);
    static bool IsValidPasswordeIncludeLowerCase(const std::string& password);
    static bool IsValidPasswordeIncludeNumber(const std::string& password);
    static bool IsValidPasswordeIncludeSpecialChars(const std::string& password);
    static bool IsValidEmail(const std::string& address);

    // Milliseconds since `sw` was started, which restarts from now.
    static int64_t GetElapsedMilliseconds(std::chrono::steady_clock::time_point& sw);
};

}  // namespace HALCY::Common
