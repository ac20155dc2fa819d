#include "audio/GameAudioManager.h"

#include <algorithm>

#include "core/EnumNames.h"
#include "core/GameManager.h"
#include "core/TimeHelper.h"
#include "engine/ComponentRegistry.h"
#include "engine/DelayedCalls.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"

namespace Quill::Whiskerdom::Manager {

WK_REGISTER_COMPONENT(GameAudioManager)

using Utils::AudioType;

namespace {

constexpr float kFadeTick = 0.1f;
// Float steps of 0.05 land a hair off 0 and 1; count those as arrived.
constexpr float kFadeEpsilon = 1e-4f;

std::string MemberName(AudioType type) { return std::string(Utils::EnumName(type)); }

}  // namespace

std::vector<AudioInfo> GameAudioManager::SoundEffects() {
    return {
        {AudioType::Meow1, "Sounds/Meow1"},
        {AudioType::Meow2, "Sounds/Meow2"},
        {AudioType::Meow3, "Sounds/_Meow_3"},
        {AudioType::Tap1, "Sounds/Tap1"},
        {AudioType::Tap2, "Sounds/Tap2"},
        {AudioType::FinishItem, "Sounds/FinishItem1"},
        {AudioType::UnlockStash, "Sounds/UnlockStash1"},
        {AudioType::ButtonClose, "Sounds/_Button_Close"},
        {AudioType::ButtonOpen, "Sounds/_Button_Open"},
        {AudioType::ButtonLoop, "Sounds/Button_Loop", true, 1},
        {AudioType::GiveItem, "Sounds/_Give_item1"},
        {AudioType::Popup, "Sounds/_Popup"},
        {AudioType::TakeOrder, "Sounds/_Take_Order"},
        {AudioType::Tip, "Sounds/_Tip1"},
    };
}

std::vector<AudioInfo> GameAudioManager::MusicTracks() {
    return {
        {AudioType::Background1, "Sounds/Background1", true, 1},
        {AudioType::Background2, "Sounds/Background2", true, 1},
        {AudioType::Background3, "Sounds/Background3", true, 1},
        {AudioType::Background4, "Sounds/Background4", true, 1},
        {AudioType::Background5, "Sounds/Background5", true, 1},
        {AudioType::Background6, "Sounds/Background6", true, 1},
        {AudioType::Background7, "Sounds/Background7", true, 1},
    };
}

void GameAudioManager::Awake() {
    for (AudioInfo& info : SoundEffects()) audioClipResDic.emplace(info.type, info);
    for (AudioInfo& info : MusicTracks()) musicClipResDic.emplace(info.type, info);
    randomMeow = {AudioType::Meow1, AudioType::Meow2, AudioType::Meow3};

    audioRootObj = world().CreateObject("AudioSourceRoot", &gameObject());
    musicRootObj = world().CreateObject("MusicSourceRoot", &gameObject());
    fadeRate = 0.05f;
    fadeIn = 0;
    fadeOut = 1;

    // The save is loaded before anyone asks for sound; without a game
    // manager (tools, tests) both switches stay on. Looked up, never made:
    // a button's hold sound must not start the whole game behind it.
    bool soundOn = true, musicOn = true;
    if (GameManager* gm = world().GetSingleton<GameManager>()) {
        soundOn = gm->GameData().SoundOn;
        musicOn = gm->GameData().MusicOn;
    }
    EnableMusic(musicOn);
    EnableAudio(soundOn);
}

void GameAudioManager::OnDestroy() {
    StopFade();
    SingletonMonoDontDestroy<GameAudioManager>::OnDestroy();
}

const AudioInfo* GameAudioManager::Effect(AudioType type) const {
    auto it = audioClipResDic.find(type);
    return it == audioClipResDic.end() ? nullptr : &it->second;
}

const AudioInfo* GameAudioManager::Track(AudioType type) const {
    auto it = musicClipResDic.find(type);
    return it == musicClipResDic.end() ? nullptr : &it->second;
}

bool GameAudioManager::ClipExists(const std::string& resPath) {
    // Content does not change while the game runs: look each path up once.
    auto it = clipFound_.find(resPath);
    if (it == clipFound_.end())
        it = clipFound_.emplace(resPath, world().GetResources().Locate(resPath, {".wav", ".ogg"}).has_value()).first;
    return it->second;
}

Engine::AudioSource* GameAudioManager::EffectPlayer(AudioType type) const {
    auto it = audioObjDic.find(type);
    if (it == audioObjDic.end() || !it->second) return nullptr;
    return it->second->GetComponent<Engine::AudioSource>();
}

Engine::AudioSource* GameAudioManager::MusicPlayer() const {
    return musicObj ? musicObj->GetComponent<Engine::AudioSource>() : nullptr;
}

Engine::AudioSource* GameAudioManager::CreatePlayer(const std::string& name, Engine::GameObject* root,
                                                     const std::string& clip, bool loop) {
    Engine::GameObject* obj = world().CreateObject(name, root);
    obj->transform().SetLocalPosition({0, 0, 0});
    auto* source = obj->AddComponent<Engine::AudioSource>();
    source->clip = clip;
    source->loop = loop;
    source->playOnAwake = false;
    return source;
}

void GameAudioManager::PlayFromStart(Engine::AudioSource& player) {
    try {
        player.Play();
    } catch (const Engine::ContentError& e) {
        // A broken sound file costs its sound, not the game: said once, then silent.
        world().GetLog().Error(std::string("Sound: ") + e.what());
        clipFound_[player.clip] = false;
        player.Stop();
        player.clip.clear();
    }
}

void GameAudioManager::Play(AudioType type) {
    if (auto* audio = Instance()) audio->PlaySound(type);
}

void GameAudioManager::PlaySound(AudioType type) {
    if (type == AudioType::MaxValue) return;
    if (type == AudioType::ButtonOpen || type == AudioType::ButtonClose) ++buttonClicks_;
    if (const AudioInfo* effect = Effect(type)) PlayEffect(*effect);
    else if (const AudioInfo* track = Track(type)) PlayMusic(*track);
}

void GameAudioManager::PlayEffect(const AudioInfo& info) {
    if (!ClipExists(info.resPath)) return;
    Engine::AudioSource* player = EffectPlayer(info.type);
    if (!player) {
        player = CreatePlayer(MemberName(info.type), audioRootObj.Get(), info.resPath, info.loop);
        audioObjDic[info.type] = &player->gameObject();
    }
    player->SetVolume(info.volume);
    // An inactive root is the sound switch: the player exists but stays quiet.
    if (audioRootObj && audioRootObj->ActiveSelf()) PlayFromStart(*player);
}

void GameAudioManager::PlayMusic(const AudioInfo& info) {
    Engine::AudioSource* player = MusicPlayer();
    if (!player) {
        player = CreatePlayer("MusicSource", musicRootObj.Get(), {}, info.loop);
        musicObj = &player->gameObject();
    }
    player->loop = info.loop;
    // The player is named after the track it was last asked for; a fresh one
    // names none.
    lastMusic = Utils::ParseEnum<AudioType>(musicObj->Name(), false).value_or(AudioType::MaxValue);
    curMusic = info.type;
    musicObj->SetName(MemberName(info.type));
    StartFade();
}

void GameAudioManager::StartFade() {
    Engine::AudioSource* player = MusicPlayer();
    fadeOut = player ? player->volume : 0;
    fadeIn = 0;
    // A new request takes over from a fade still running, so one timer drives the volume.
    StopFade();
    timeId = Utils::TimeHelper::SetRepeatTimer([this] { FadeTick(); }, kFadeTick);
}

void GameAudioManager::StopFade() {
    if (timeId == 0) return;
    Utils::TimeHelper::KillTimer(timeId);
    timeId = 0;
}

void GameAudioManager::FadeTick() {
    Engine::AudioSource* player = MusicPlayer();
    if (!player) return;
    if (fadeOut > kFadeEpsilon) {
        fadeOut -= fadeRate;
        player->SetVolume(std::clamp(fadeOut, 0.0f, 1.0f));
        return;
    }
    const AudioInfo* track = Track(curMusic);
    if (fadeIn <= 0 && track && ClipExists(track->resPath)) {
        player->clip = track->resPath;
        // With music switched off the clip waits; switching on starts it.
        if (player->IsActiveAndEnabled()) PlayFromStart(*player);
    }
    const float target = track ? track->volume : 1.0f;
    if (fadeIn >= target - kFadeEpsilon) {
        StopFade();
        return;
    }
    fadeIn += fadeRate;
    player->SetVolume(std::clamp(fadeIn, 0.0f, 1.0f));
}

void GameAudioManager::EnableAudio(bool on) {
    if (audioRootObj) audioRootObj->SetActive(on);
    ApplyGlobalPause();
}

void GameAudioManager::EnableMusic(bool on) {
    if (musicRootObj) musicRootObj->SetActive(on);
    // Switching the music back on plays the track from its start, as a
    // player that starts by itself does when it wakes.
    Engine::AudioSource* player = MusicPlayer();
    if (on && player && !player->clip.empty() && !player->IsPlaying()) PlayFromStart(*player);
    ApplyGlobalPause();
}

void GameAudioManager::ApplyGlobalPause() {
    const bool soundOff = !audioRootObj || !audioRootObj->ActiveSelf();
    const bool musicOff = !musicRootObj || !musicRootObj->ActiveSelf();
    Engine::AudioSystem::Of(world()).SetPaused(soundOff && musicOff);
}

void GameAudioManager::PlayButtonSound() { PlaySound(AudioType::ButtonOpen); }

void GameAudioManager::PlayPopupSound() {
    Engine::DelayedCalls::Of(world()).After(0.1f, [this] { PlaySound(AudioType::Popup); }, this);
}

void GameAudioManager::DoNya() {
    // A cat's meow is a look, not a rule: it draws from the looks stream.
    Engine::Rng& rng = world().GetRandom().Looks();
    if (rng.Range(1, 101) > 30) return;
    Engine::DelayedCalls::Of(world()).After(1.1f, [this] {
        const auto pick = world().GetRandom().Looks().Range(0, static_cast<int>(randomMeow.size()));
        PlaySound(randomMeow[static_cast<size_t>(pick)]);
    }, this);
}

Engine::AudioSource* GameAudioManager::PlayButtonSoundLoop() {
    const AudioInfo* info = Effect(AudioType::ButtonLoop);
    const std::string clip = info && ClipExists(info->resPath) ? info->resPath : std::string();
    Engine::AudioSource* player = CreatePlayer("ButtonOpenLoop", audioRootObj.Get(), clip, true);
    if (player->IsActiveAndEnabled()) PlayFromStart(*player);
    return player;
}

}  // namespace Quill::Whiskerdom::Manager
