#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/HCSingleton.h"
#include "framework/sound/HCAssetReferenceAudioClip.h"
#include "framework/sound/HCAudioEnum.h"
#include "platform/audio/AudioSource.h"

namespace HALCY::Common {

// The framework's sound service: one music track on a looping channel with a history to go back
// to, and effects on pooled channels with a cap per name. Clips load by address on demand and are
// counted: a clip stays loaded while a request or a play uses it and goes with the last. Channels
// hold their clip by shared ownership, so no clip is freed while the mixer still plays it.
class HCSoundManager : public HCSingleton<HCSoundManager> {
    JB_COMPONENT(HCSoundManager)
public:
    enum class HCAudioType { Loaded = 0, Custom = 1, Manual = 2 };
    enum class HCAudioLoadStep { Load = 0, Success = 1, Fail = 2 };

    static constexpr const char* Manual_AudioSource_Key = "HCSOUNDMGR_MANUAL";
    static constexpr const char* CUSTOM_PREFIX = "HCSOUNDMGR_CUSTOM_";

    struct HCPlayAudioData {
        HCAudioType type = HCAudioType::Loaded;
        std::string audioName;
        platform::Ref<platform::AudioSource> audioSource;
    };
    struct HCBGMStackData {
        HCAudioType type = HCAudioType::Loaded;
        std::string audioName;
        bool operator==(const HCBGMStackData&) const = default;
    };
    // A registered custom clip; the registration does not keep the clip alive.
    struct HCCustomAudioData {
        std::string audioName;
        std::weak_ptr<const platform::AudioClip> clip;
    };
    // One clip, counted: it starts at 1, every request and play adds one, and a release that
    // leaves 1 or less frees it.
    struct HCAudioHandleData {
        HCAudioType type = HCAudioType::Loaded;
        std::string _audioName;
        std::shared_ptr<const platform::AudioClip> clip;    // custom clips
        HCAssetReferenceAudioClip::Handle operationHandle;  // loaded clips
        int32_t _refCount = 1;

        bool IsValid() const;
        std::shared_ptr<const platform::AudioClip> Clip() const;
        void AddRef() { ++_refCount; }
        // True when the clip was freed.
        bool Release(bool force = false);
    };
    using AudioHandle = std::shared_ptr<HCAudioHandleData>;
    // One play request, loading or done.
    struct HCLoadAudioHandleData {
        HCAudioLoadStep step = HCAudioLoadStep::Load;
        AudioHandle _audioHandle;
        std::string audioName;  // what was asked for
        // Takes a reference to the new handle and gives back the old one.
        void SetHandle(const AudioHandle& handle);
    };
    using Request = std::shared_ptr<HCLoadAudioHandleData>;

    // Music. pushStack enters the track into the history.
    Request PlayBGM(HCAssetReferenceAudioClip& asset, bool pushStack = true);
    Request PlayBGM(HCAudioEnum audioEnum, bool pushStack = true);
    Request PlayBGM(const std::string& audioName, bool pushStack = true);
    bool PlayCustomBGM(const std::string& audioName, bool pushStack = true);
    void StopBGM(bool popStack = true);
    // Plays the most recent track of the history that still plays, else defaultBGM.
    void PlayBeforeBGM();
    void ClearHistoryBGM() { _bgmHistoryStack.clear(); }
    void PauseBGM();
    void ResumeBGM();
    void MuteSoundBGM(bool mute);
    void SetVolumeBGM(float volume);

    // Effects: at most maxAudioCount plays of one name at once; more are refused.
    Request PlayFX(HCAudioEnum audioEnum, int maxAudioCount = 1, bool loop = false);
    Request PlayFX(HCAssetReferenceAudioClip& asset, int maxAudioCount = 1, bool loop = false);
    Request PlayFX(const std::string& audioName, int maxAudioCount = 1, bool loop = false);
    bool PlayCustomFX(const std::string& audioName, int maxAudioCount = 1, bool loop = false);
    void StopFX(const HCAssetReferenceAudioClip& asset);
    void StopFX(HCAudioEnum audioEnum);
    void StopFX(const std::string& audioName);
    void StopAllFX();
    void PauseFX();
    void ResumeFX();
    void MuteSoundFX(bool mute);
    void SetVolumeFX(float volume);

    void Pause();
    void Resume();
    void MuteSound(bool mute);
    void SetVolume(float volume);  // 0..1, kept for every later play
    void ClearAudio();

    bool RegistCustomAudioClip(const std::string& audioName,
                               std::shared_ptr<const platform::AudioClip> source);
    void UnregistCustomAudioClip(const std::string& audioName);
    void RegistManualAudioSource(platform::AudioSource* source, bool play = true);
    void UnregistManualAudioSource(platform::AudioSource* source);

    bool IsPause() const { return globalPause; }
    bool IsMuteBGM() const { return muteBGM; }
    bool IsMuteFX() const { return muteFX; }
    bool IsMute() const { return muteBGM && muteFX; }
    float Volume() const { return globalVolume; }
    HCAudioEnum defaultBGM = HCAudioEnum::bgm_none;

    // What plays now, for the tools and tests that look.
    platform::AudioSource* BGMSource() const { return _bgmAudioSource.get(); }
    const std::vector<HCPlayAudioData>& Plays(const std::string& audioName) const;
    const std::vector<HCBGMStackData>& History() const { return _bgmHistoryStack; }
    size_t ChannelCount() const { return _spawnedFXAudios.size() + _despawnedFXAudios.size(); }
    // The counted clip under a name, or none.
    const HCAudioHandleData* LoadedAudio(const std::string& name) const;

    // Points the popup stack's interface sounds at this service.
    static void ConnectFrameworkHooks();

    void Update() override;

private:
    struct PlaySettings {
        bool music = false;
        bool pushStack = false;
        int maxAudioCount = 1;
        bool loop = false;
    };
    Request RequestByName(const std::string& audioName, const PlaySettings& how);
    Request RequestReference(HCAssetReferenceAudioClip& asset, const PlaySettings& how);
    Request Run(Request request, HCAssetReferenceAudioClip::Handle load, const PlaySettings& how);
    platform::Routine RunRequest(Request request, HCAssetReferenceAudioClip::Handle load, PlaySettings how);
    platform::Routine PlayHistory();
    bool PlayMusic(const AudioHandle& handle, HCAudioType type, bool pushStack);
    bool PlayEffect(const AudioHandle& handle, HCAudioType type, int maxAudioCount, bool loop);
    AudioHandle FindLoaded(const std::string& name) const;
    AudioHandle FindCustom(const std::string& prefixedName);
    void ReleaseByName(const std::string& name);
    void Prune(std::vector<HCPlayAudioData>& plays);
    void Park(const HCPlayAudioData& play);
    template <class F>
    void ForEachFXChannel(F&& f);
    static std::string Prefixed(const std::string& audioName);

    bool globalPause = false;
    bool muteBGM = false;
    bool muteFX = false;
    float globalVolume = 1;
    std::map<std::string, HCCustomAudioData> _registCustomAudioData;
    std::map<std::string, AudioHandle> _audioHandleDic;
    std::vector<platform::Ref<platform::AudioSource>> _spawnedFXAudios;
    std::deque<platform::Ref<platform::AudioSource>> _despawnedFXAudios;
    std::map<std::string, std::vector<HCPlayAudioData>> _fxPlayingListDic;
    std::vector<HCBGMStackData> _bgmHistoryStack;  // the most recent last
    platform::Ref<platform::AudioSource> _bgmAudioSource;
};

}  // namespace HALCY::Common
