/*
 * Plays one music track and many overlapping effects on audio sources, with clips shared by name
 * and counted in _audioHandleDic. A play by name or asset becomes a request that holds a reference
 * on its clip; RunRequest waits for the load, files the clip under its own name and hands it to
 * PlayMusic or PlayEffect. Custom clips skip that routine. The reference taken for a play is given
 * back by name when its channel stops, so channel names, play records and dictionary keys must
 * agree. Update finds ended effects by polling and parks their channels for reuse.
 */
#include "framework/sound/HCSoundManager.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "framework/log/HCLogUtility.h"
#include "framework/ui/HCUIHooks.h"
#include "platform/core/Debug.h"

namespace HALCY::Common {
namespace {

using platform::AudioSource;
using ClipLoad = HCAssetReferenceAudioClip::Handle;

// Plays returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<HCSoundManager::HCPlayAudioData> kNoPlays;

// Tells one counted clip from another in a log line.
uint64_t HashOf(const HCSoundManager::AudioHandle& handle) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle.get()));
}

}  // namespace

// ---- counted clips and requests

bool HCSoundManager::HCAudioHandleData::IsValid() const { return static_cast<bool>(Clip()); }

// A custom clip is held directly, a loaded one through its operation, so the answer is null while
// a load is pending, after it failed and after Release.
std::shared_ptr<const platform::AudioClip> HCSoundManager::HCAudioHandleData::Clip() const {
    if (type == HCAudioType::Custom) return clip;
    return operationHandle.Succeeded() ? operationHandle.Result() : nullptr;
}

// Gives back one reference and tells whether the clip was freed. The threshold is one, not zero: a
// count of 3 drops to 2 and the clip stays, a count of 2 drops to 1 and it goes. With force the
// count is not looked at.
bool HCSoundManager::HCAudioHandleData::Release(bool force) {
    if (!force && --_refCount > 1) return false;
    // A channel still playing the clip keeps its own share of it.
    clip.reset();
    operationHandle.Release();
    return true;
}

// Moves the request's reference from its old handle to the new one; setting the same handle again
// changes no count. The result of Release is not used here, so a freed clip may still have a
// dictionary entry, which FindLoaded treats as absent.
void HCSoundManager::HCLoadAudioHandleData::SetHandle(const AudioHandle& handle) {
    if (handle == _audioHandle) return;
    if (handle) handle->AddRef();
    if (_audioHandle) _audioHandle->Release();
    _audioHandle = handle;
}

// A name that already has the prefix stays as it is, so both forms reach the same registration.
std::string HCSoundManager::Prefixed(const std::string& audioName) {
    return audioName.starts_with(CUSTOM_PREFIX) ? audioName : CUSTOM_PREFIX + audioName;
}

HCSoundManager::AudioHandle HCSoundManager::FindLoaded(const std::string& name) const {
    auto it = _audioHandleDic.find(name);
    return it != _audioHandleDic.end() && it->second->IsValid() ? it->second : nullptr;
}

// The pointer is borrowed from a shared handle, so it must not be kept across a release of that
// clip or a ClearAudio.
const HCSoundManager::HCAudioHandleData* HCSoundManager::LoadedAudio(const std::string& name) const {
    return FindLoaded(name).get();
}

void HCSoundManager::ReleaseByName(const std::string& name) {
    auto it = _audioHandleDic.find(name);
    if (it != _audioHandleDic.end() && it->second->Release()) _audioHandleDic.erase(it);
}

HCSoundManager::Request HCSoundManager::RequestByName(const std::string& audioName, const PlaySettings& how) {
    auto request = std::make_shared<HCLoadAudioHandleData>();
    request->audioName = audioName;
    // Entries are keyed by the clip's own name, so this finds a loaded clip only when that name
    // equals the requested one. The request then enters the routine as Success, with an empty load
    // that is never awaited.
    if (AudioHandle known = FindLoaded(audioName)) {
        request->SetHandle(known);
        request->step = HCAudioLoadStep::Success;
        return Run(request, {}, how);
    }
    ClipLoad load = platform::Addressables::LoadAssetAsync<std::shared_ptr<const platform::AudioClip>>(
        "HCAudioEnum/" + audioName);
    // The dictionary gets its entry only after loading, so two early requests for one name each
    // make a handle; RunRequest later folds the second into the first.
    auto handle = std::make_shared<HCAudioHandleData>();
    handle->_audioName = audioName;
    handle->operationHandle = load;
    request->SetHandle(handle);
    return Run(request, load, how);
}

HCSoundManager::Request HCSoundManager::RequestReference(HCAssetReferenceAudioClip& asset,
                                                         const PlaySettings& how) {
    auto request = std::make_shared<HCLoadAudioHandleData>();
    request->audioName = asset.address();
    if (!asset.RuntimeKeyIsValid()) {
        request->step = HCAudioLoadStep::Fail;
        return request;
    }
    // The clip's name, which is the dictionary key, is known only after loading; before that there
    // is nothing to look up.
    if (asset.IsLoaded())
        if (AudioHandle known = FindLoaded(asset.ClipName())) {
            request->SetHandle(known);
            request->step = HCAudioLoadStep::Success;
            return Run(request, {}, how);
        }
    ClipLoad load = asset.LoadAssetAsync();
    auto handle = std::make_shared<HCAudioHandleData>();
    // The address stands in as the name until RunRequest puts the clip's own name in its place.
    handle->_audioName = asset.address();
    handle->operationHandle = load;
    request->SetHandle(handle);
    return Run(request, load, how);
}

HCSoundManager::Request HCSoundManager::Run(Request request, ClipLoad load, const PlaySettings& how) {
    StartRoutine(RunRequest(request, std::move(load), how));
    return request;
}

// The parameters are taken by value because the routine can outlive its caller's frame while it
// waits. For a clip that had to load, nothing suspends between the step becoming Success and the
// attempt to play, so a waiter such as PlayHistory sees the final outcome.
platform::Routine HCSoundManager::RunRequest(Request request, ClipLoad load, PlaySettings how) {
    std::shared_ptr<const platform::AudioClip> clip;
    AudioHandle handle;
    if (request->step == HCAudioLoadStep::Fail) co_return;
    const bool loading = request->step == HCAudioLoadStep::Load;
    if (loading && !load.IsDone()) co_await load;
    if (loading) {
        clip = load.Result();
        if (!clip) {
            HCLogUtility::LogError("{0}", load.error());
            request->step = HCAudioLoadStep::Fail;
            request->SetHandle(nullptr);
            co_return;
        }
        // This has to come before the handle is filed and played, since play records and the music
        // channel copy this name and later use it to release the clip. An asset whose clip is
        // called "tap" is filed under "tap", whatever its address.
        request->_audioHandle->_audioName = clip->name();
        // A second load of a clip already known gives way to the first.
        if (AudioHandle known = FindLoaded(clip->name()); known && known != request->_audioHandle)
            request->SetHandle(known);
        else
            _audioHandleDic[clip->name()] = request->_audioHandle;
        request->step = HCAudioLoadStep::Success;
    }
    handle = request->_audioHandle;
    const bool played = how.music ? PlayMusic(handle, HCAudioType::Loaded, how.pushStack)
                                  : PlayEffect(handle, HCAudioType::Loaded, how.maxAudioCount, how.loop);
    // The request's reference now stands for the play; Park, StopBGM or a change of track gives it
    // back by name.
    if (played) co_return;
    HCLogUtility::LogWarning("HCSoundManager::_PlayLoadAudioData::OnPlay fail::{0}({1})",
                             handle ? handle->_audioName : request->audioName, HashOf(handle));
    request->step = HCAudioLoadStep::Fail;
    const std::string name = handle ? handle->_audioName : std::string();
    request->SetHandle(nullptr);
    // A clip freed here leaves no entry behind.
    if (auto it = _audioHandleDic.find(name); it != _audioHandleDic.end() && !it->second->IsValid())
        _audioHandleDic.erase(it);
}

// ---- music

HCSoundManager::Request HCSoundManager::PlayBGM(HCAssetReferenceAudioClip& asset, bool pushStack) {
    return RequestReference(asset, {true, pushStack});
}
HCSoundManager::Request HCSoundManager::PlayBGM(HCAudioEnum audioEnum, bool pushStack) {
    return PlayBGM(ToString(audioEnum), pushStack);
}
HCSoundManager::Request HCSoundManager::PlayBGM(const std::string& audioName, bool pushStack) {
    return RequestByName(audioName, {true, pushStack});
}

// The caller must already hold a reference for this play. A false result means that the channel is
// untouched and the reference is still the caller's to give back.
bool HCSoundManager::PlayMusic(const AudioHandle& handle, HCAudioType type, bool pushStack) {
    if (!handle || !handle->IsValid()) return false;
    if (!_bgmAudioSource) {
        AudioSource* made = owner().CreateChild("bgm")->AddComponent<AudioSource>();
        made->SetLoop(true);
        _bgmAudioSource = made;
    }
    AudioSource& channel = *_bgmAudioSource;
    // StopBGM clears the clip but leaves the object's name, so only the clip shows whether the
    // channel still holds a reference. Without this test, replaying a stopped track would give
    // back the reference just taken for it.
    const bool hadTrack = channel.clip() != nullptr;
    const std::string previous = channel.owner().name;
    channel.SetClip(handle->Clip());
    channel.SetMute(muteBGM);
    channel.SetVolume(globalVolume);
    if (previous != handle->_audioName) {
        platform::Debug::Log("audioName changed.");
        channel.Stop();
        // The track it replaces stops using its clip.
        if (hadTrack) ReleaseByName(previous);
        channel.owner().name = handle->_audioName;
        channel.Play();
    } else {
        // The same track plays on, holding the one reference it already has.
        if (hadTrack) ReleaseByName(handle->_audioName);
        if (!channel.isPlaying() && !channel.isPaused()) channel.Play();
    }
    // A track chosen during a global pause sits ready in the channel until Resume.
    if (globalPause) channel.Pause();
    HCBGMStackData entry{type, handle->_audioName};
    // Only a repeat of the top entry is left out: pushing A, B, A, A leaves A, B, A.
    if (pushStack && (_bgmHistoryStack.empty() || !(_bgmHistoryStack.back() == entry)))
        _bgmHistoryStack.push_back(entry);
    return true;
}

bool HCSoundManager::PlayCustomBGM(const std::string& audioName, bool pushStack) {
    const std::string name = Prefixed(audioName);
    AudioHandle handle = FindCustom(name);
    if (!handle) {
        HCLogUtility::LogWarning(
            "HCSoundManager::PlayCustomBGM::Custom Audio must be registed before PlayCustomBGM call::" +
            audioName);
        return false;
    }
    // No request stands behind a custom play, so its reference is taken by hand and given back
    // below if the play fails.
    handle->AddRef();
    if (PlayMusic(handle, HCAudioType::Custom, pushStack)) return true;
    ReleaseByName(name);
    return false;
}

void HCSoundManager::StopBGM(bool popStack) {
    if (!_bgmAudioSource || !_bgmAudioSource->clip()) return;
    const std::string name = _bgmAudioSource->owner().name;
    _bgmAudioSource->Stop();
    _bgmAudioSource->SetClip(nullptr);
    ReleaseByName(name);
    // The top is removed only if it names the stopped track, so stopping a track that was never
    // pushed leaves another track's entry in place.
    if (popStack && !_bgmHistoryStack.empty() && _bgmHistoryStack.back().audioName == name)
        _bgmHistoryStack.pop_back();
}

void HCSoundManager::PlayBeforeBGM() {
    // Stopping an earlier walk first keeps two routines from popping the same history.
    StopRoutine("PlayBeforeBGM");
    StartRoutine("PlayBeforeBGM", PlayHistory());
}

// Plays the top of the history and leaves it there; an entry that cannot play is popped and the
// next one tried. With A below B and B failing to load, B is dropped and A plays. The current
// track is not skipped, so to go back it must be popped first, as StopBGM(true) does.
platform::Routine HCSoundManager::PlayHistory() {
    HCBGMStackData top;
    Request request;
    while (!_bgmHistoryStack.empty()) {
        top = _bgmHistoryStack.back();
        // A custom entry makes no request, and one left from the previous round would be taken for
        // its result.
        request.reset();
        if (top.type == HCAudioType::Custom && PlayCustomBGM(top.audioName, false)) co_return;
        if (top.type == HCAudioType::Loaded) request = PlayBGM(top.audioName, false);
        // A named predicate: the compiler this builds with destroys a lambda made inside a
        // co_await operand twice.
        std::function<bool()> settled = [request] { return request->step != HCAudioLoadStep::Load; };
        if (request) co_await platform::WaitUntil(settled);
        if (request && request->step == HCAudioLoadStep::Success) co_return;
        // The history may have changed during the wait, so the entry is popped only if it is still
        // on top.
        if (!_bgmHistoryStack.empty() && _bgmHistoryStack.back() == top) _bgmHistoryStack.pop_back();
    }
    if (defaultBGM != HCAudioEnum::bgm_none && defaultBGM != HCAudioEnum::bgm_end) PlayBGM(defaultBGM, false);
}

void HCSoundManager::PauseBGM() {
    if (_bgmAudioSource) _bgmAudioSource->Pause();
}
void HCSoundManager::ResumeBGM() {
    if (_bgmAudioSource) _bgmAudioSource->UnPause();
}
void HCSoundManager::MuteSoundBGM(bool mute) {
    muteBGM = mute;
    if (_bgmAudioSource) _bgmAudioSource->SetMute(mute);
}
void HCSoundManager::SetVolumeBGM(float volume) {
    // The value is not stored: the next PlayMusic sets the channel back to globalVolume.
    if (_bgmAudioSource) _bgmAudioSource->SetVolume(volume);
}

// ---- effects

HCSoundManager::Request HCSoundManager::PlayFX(HCAudioEnum audioEnum, int maxAudioCount, bool loop) {
    return PlayFX(ToString(audioEnum), maxAudioCount, loop);
}
HCSoundManager::Request HCSoundManager::PlayFX(HCAssetReferenceAudioClip& asset, int maxAudioCount,
                                               bool loop) {
    return RequestReference(asset, {false, false, maxAudioCount, loop});
}
HCSoundManager::Request HCSoundManager::PlayFX(const std::string& audioName, int maxAudioCount, bool loop) {
    return RequestByName(audioName, {false, false, maxAudioCount, loop});
}

bool HCSoundManager::PlayEffect(const AudioHandle& handle, HCAudioType type, int maxAudioCount, bool loop) {
    if (!handle || !handle->IsValid()) return false;
    const std::string& name = handle->_audioName;
    std::vector<HCPlayAudioData>& plays = _fxPlayingListDic[name];
    // Ended plays are cleared here as well as in Update, so they do not count against the limit
    // below.
    Prune(plays);
    // With a limit of 1, a second play is refused while the first still sounds; a limit of 0
    // refuses every play.
    if (static_cast<int>(plays.size()) >= maxAudioCount) {
        HCLogUtility::LogWarning("HCSoundManager::_PlayFX::{0}::Reach max audio count! ({1})", name,
                                 maxAudioCount);
        return false;
    }
    AudioSource* channel = nullptr;
    // Parked channels that no longer exist give null and are dropped until a live one turns up.
    while (!channel && !_despawnedFXAudios.empty()) {
        channel = _despawnedFXAudios.front().get();
        _despawnedFXAudios.pop_front();
    }
    if (channel)
        channel->owner().SetActive(true);
    else
        channel = owner().CreateChild("fx_audio")->AddComponent<AudioSource>();
    _spawnedFXAudios.push_back(channel);
    channel->SetClip(handle->Clip());
    plays.push_back({type, name, channel});
    channel->Stop();
    channel->owner().name = name;
    // A reused channel still has the settings of its last play, so loop, mute and volume are set
    // each time.
    channel->SetLoop(loop);
    channel->SetMute(muteFX);
    channel->SetVolume(globalVolume);
    channel->Play();
    if (globalPause) channel->Pause();
    return true;
}

bool HCSoundManager::PlayCustomFX(const std::string& audioName, int maxAudioCount, bool loop) {
    const std::string name = Prefixed(audioName);
    AudioHandle handle = FindCustom(name);
    if (!handle) {
        HCLogUtility::LogWarning("HCSoundManager::Custom Audio must be registed before PlayCustomFX call::" +
                                 audioName);
        return false;
    }
    handle->AddRef();
    if (PlayEffect(handle, HCAudioType::Custom, maxAudioCount, loop)) return true;
    HCLogUtility::LogWarning("HCSoundManager::PlayCustomFX::OnPlay fail::{0}({1})", name, HashOf(handle));
    ReleaseByName(name);
    return false;
}

void HCSoundManager::Prune(std::vector<HCPlayAudioData>& plays) {
    // Channels held by a global pause must not be taken for ended ones.
    if (globalPause) return;
    // Walking backwards means that an erase shifts only records already visited.
    for (size_t i = plays.size(); i-- > 0;) {
        const HCPlayAudioData& play = plays[i];
        AudioSource* channel = play.audioSource.get();
        // A manual record ends only when its source is gone. The other plays also end when they
        // stop, but not when paused, which keeps effects held by PauseFX alone.
        bool ended = play.type == HCAudioType::Manual
                         ? !channel
                         : !channel || !channel->clip() || (!channel->isPlaying() && !channel->isPaused());
        if (!ended) continue;
        // The record is a reference into the vector, so it must be parked before it is erased.
        if (play.type != HCAudioType::Manual) Park(play);
        plays.erase(plays.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Returns a channel to the pool and gives back the play's reference, even if the channel itself is
// gone. Manual sources belong to their caller and hold no counted clip, so they are left alone.
void HCSoundManager::Park(const HCPlayAudioData& play) {
    if (play.type == HCAudioType::Manual) return;
    if (AudioSource* channel = play.audioSource.get()) {
        channel->Stop();
        channel->SetClip(nullptr);
        channel->owner().SetActive(false);
        _despawnedFXAudios.push_back(channel);
    }
    std::erase_if(_spawnedFXAudios, [&](const auto& c) { return !c || c == play.audioSource; });
    ReleaseByName(play.audioName);
}

// The clip's name is empty until it has loaded, so this reaches plays already started and does not
// cancel a pending load.
void HCSoundManager::StopFX(const HCAssetReferenceAudioClip& asset) { StopFX(asset.ClipName()); }
void HCSoundManager::StopFX(HCAudioEnum audioEnum) { StopFX(ToString(audioEnum)); }

void HCSoundManager::StopFX(const std::string& audioName) {
    auto it = _fxPlayingListDic.find(audioName);
    if (it == _fxPlayingListDic.end()) return;
    std::vector<HCPlayAudioData> plays = std::move(it->second);
    _fxPlayingListDic.erase(it);
    for (const HCPlayAudioData& play : plays) Park(play);
}

void HCSoundManager::StopAllFX() {
    auto all = std::move(_fxPlayingListDic);
    // A moved-from map is valid but its content is unspecified, hence the explicit clear.
    _fxPlayingListDic.clear();
    for (auto& [name, plays] : all)
        for (const HCPlayAudioData& play : plays) Park(play);
}

// Manual sources are in the same map, so pausing, muting and volume reach them too.
template <class F>
void HCSoundManager::ForEachFXChannel(F&& f) {
    for (auto& [name, plays] : _fxPlayingListDic)
        for (HCPlayAudioData& play : plays)
            if (AudioSource* channel = play.audioSource.get()) f(*channel);
}

void HCSoundManager::PauseFX() {
    ForEachFXChannel([](AudioSource& c) { c.Pause(); });
}
void HCSoundManager::ResumeFX() {
    ForEachFXChannel([](AudioSource& c) { c.UnPause(); });
}
void HCSoundManager::MuteSoundFX(bool mute) {
    muteFX = mute;
    ForEachFXChannel([mute](AudioSource& c) { c.SetMute(mute); });
}
void HCSoundManager::SetVolumeFX(float volume) {
    ForEachFXChannel([volume](AudioSource& c) { c.SetVolume(volume); });
}

// The reference points into the map and goes stale when StopFX removes the entry. Ended plays can
// stay listed until the next prune.
const std::vector<HCSoundManager::HCPlayAudioData>& HCSoundManager::Plays(
    const std::string& audioName) const {
    auto it = _fxPlayingListDic.find(audioName);
    return it == _fxPlayingListDic.end() ? kNoPlays : it->second;
}

// ---- both

void HCSoundManager::Pause() {
    if (globalPause) return;
    // The flag also covers plays started later, which are paused as soon as they start.
    globalPause = true;
    PauseBGM();
    PauseFX();
}

void HCSoundManager::Resume() {
    if (!globalPause) return;
    globalPause = false;
    // This also resumes a track that PauseBGM had paused before the global pause.
    ResumeBGM();
    ResumeFX();
}

void HCSoundManager::MuteSound(bool mute) {
    MuteSoundBGM(mute);
    MuteSoundFX(mute);
}

void HCSoundManager::SetVolume(float volume) {
    // A volume of 1.5 becomes 1 and -0.2 becomes 0; the stored value also applies to later plays.
    globalVolume = std::clamp(volume, 0.f, 1.f);
    SetVolumeBGM(globalVolume);
    SetVolumeFX(globalVolume);
}

void HCSoundManager::ClearAudio() {
    // Plays stop first, while their dictionary entries still exist to take the references back;
    // the forced release then frees the rest. History entries below the top remain.
    StopBGM(true);
    StopAllFX();
    for (auto& [name, handle] : _audioHandleDic) handle->Release(true);
    _audioHandleDic.clear();
}

void HCSoundManager::Update() {
    if (globalPause) return;
    // Prune may empty a list but never erases a map entry, so this iteration stays valid.
    for (auto& [name, plays] : _fxPlayingListDic) Prune(plays);
}

// ---- registrations

HCSoundManager::AudioHandle HCSoundManager::FindCustom(const std::string& prefixedName) {
    // A handle still loaded answers even after its registration was removed.
    if (AudioHandle known = FindLoaded(prefixedName)) return known;
    auto reg = _registCustomAudioData.find(prefixedName);
    if (reg == _registCustomAudioData.end()) return nullptr;
    std::shared_ptr<const platform::AudioClip> clip = reg->second.clip.lock();
    // Registrations hold clips weakly; dropping an expired one frees its name for a new
    // registration.
    if (!clip) {
        _registCustomAudioData.erase(reg);
        return nullptr;
    }
    auto handle = std::make_shared<HCAudioHandleData>();
    handle->type = HCAudioType::Custom;
    handle->_audioName = prefixedName;
    // From here on the handle owns a share, so the clip survives its registrant letting go.
    handle->clip = std::move(clip);
    _audioHandleDic[prefixedName] = handle;
    return handle;
}

// The caller must keep the clip alive until it is played. A taken name is refused rather than
// replaced.
bool HCSoundManager::RegistCustomAudioClip(const std::string& audioName,
                                           std::shared_ptr<const platform::AudioClip> source) {
    if (!source) return false;
    const std::string name = Prefixed(audioName);
    if (_registCustomAudioData.count(name)) {
        HCLogUtility::LogWarning("HCSoundManager::RegistCustomAudioClip::Already Use Audio Name! " + name);
        return false;
    }
    _registCustomAudioData[name] = {name, source};
    return true;
}

void HCSoundManager::UnregistCustomAudioClip(const std::string& audioName) {
    _registCustomAudioData.erase(Prefixed(audioName));
}

void HCSoundManager::RegistManualAudioSource(AudioSource* source, bool play) {
    if (!source) return;
    // Filing the source under a reserved key among the effects brings it under their shared
    // controls.
    std::vector<HCPlayAudioData>& plays = _fxPlayingListDic[Manual_AudioSource_Key];
    for (const HCPlayAudioData& p : plays)
        if (p.audioSource == source) return;
    // A source that was already sounding falls silent unless play is set.
    source->Stop();
    source->SetMute(muteFX);
    source->SetVolume(globalVolume);
    if (play) source->Play();
    if (globalPause) source->Pause();
    plays.push_back({HCAudioType::Manual, source->owner().name, source});
}

void HCSoundManager::UnregistManualAudioSource(AudioSource* source) {
    auto it = _fxPlayingListDic.find(Manual_AudioSource_Key);
    if (it == _fxPlayingListDic.end()) return;
    // Only the record goes; the source keeps its current state.
    std::erase_if(it->second, [source](const HCPlayAudioData& p) { return p.audioSource == source; });
}

void HCSoundManager::ConnectFrameworkHooks() {
    HCUIHooks::SetSoundPlayer([](const std::string& name, int maxCount, bool loop) {
        if (!platform::Engine::Exists()) return;
        // The instance is looked up on each call and not captured, so the hook holds no pointer to
        // a destroyed manager.
        if (HCSoundManager* sound = Instance()) sound->PlayFX(name, maxCount, loop);
    });
}

}  // namespace HALCY::Common
