#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "audio/AudioInfo.h"
#include "core/Enums.h"
#include "core/SingletonMonoDontDestroy.h"
#include "engine/Audio.h"
#include "engine/Object.h"

namespace Quill::Whiskerdom::Manager {

// Plays the game's effects, each on one reusable player, and its music on a
// single player that fades the old track out and the new one in. The sound
// and music switches come from the save and the settings screen.
class GameAudioManager final : public Utils::SingletonMonoDontDestroy<GameAudioManager> {
    WK_COMPONENT(GameAudioManager)
public:
    // The clip tables, in the order the effects and tracks are listed.
    static std::vector<AudioInfo> SoundEffects();
    static std::vector<AudioInfo> MusicTracks();

    // Plays an effect, or switches the music to a track; MaxValue does nothing.
    void PlaySound(Utils::AudioType type);
    // PlaySound on the game's audio manager, when there is one (screens built without it stay silent).
    static void Play(Utils::AudioType type);
    void EnableAudio(bool on);
    void EnableMusic(bool on);
    void PlayButtonSound();
    // The popup sound, 0.1 s later, so it lands as the screen appears.
    void PlayPopupSound();
    // Now and then a cat answers: 30 in 100, a random meow 1.1 s later.
    void DoNya();
    // A new looping hold sound, playing; the caller stops and destroys it.
    Engine::AudioSource* PlayButtonSoundLoop();

    Utils::AudioType CurMusic() const { return curMusic; }
    Utils::AudioType LastMusic() const { return lastMusic; }
    // The player of an effect once it has been used, else null.
    Engine::AudioSource* EffectPlayer(Utils::AudioType type) const;
    Engine::AudioSource* MusicPlayer() const;
    Engine::GameObject* AudioRoot() const { return audioRootObj.Get(); }
    Engine::GameObject* MusicRoot() const { return musicRootObj.Get(); }
    bool Fading() const { return timeId != 0; }
    // Button clicks (open or close) asked for so far, heard or not.
    std::uint64_t ButtonClicks() const { return buttonClicks_; }

    void Awake() override;
    void OnDestroy() override;

private:
    const AudioInfo* Effect(Utils::AudioType type) const;
    const AudioInfo* Track(Utils::AudioType type) const;
    bool ClipExists(const std::string& resPath);
    Engine::AudioSource* CreatePlayer(const std::string& name, Engine::GameObject* root, const std::string& clip,
                                      bool loop);
    // Plays from the start; a clip that cannot be read is logged and dropped.
    void PlayFromStart(Engine::AudioSource& player);
    void PlayEffect(const AudioInfo& info);
    void PlayMusic(const AudioInfo& info);
    void StartFade();
    void FadeTick();
    void StopFade();
    void ApplyGlobalPause();

    std::map<Utils::AudioType, AudioInfo> audioClipResDic;
    std::map<Utils::AudioType, Engine::Weak<Engine::GameObject>> audioObjDic;
    Engine::Weak<Engine::GameObject> audioRootObj;
    std::map<Utils::AudioType, AudioInfo> musicClipResDic;
    Engine::Weak<Engine::GameObject> musicRootObj;
    Engine::Weak<Engine::GameObject> musicObj;
    std::int32_t timeId = 0;  // 0: no fade running
    float fadeIn = 0;
    float fadeOut = 1;
    float fadeRate = 0.05f;
    Utils::AudioType curMusic = Utils::AudioType::MaxValue;
    Utils::AudioType lastMusic = Utils::AudioType::MaxValue;
    std::vector<Utils::AudioType> randomMeow;
    std::map<std::string, bool> clipFound_;
    std::uint64_t buttonClicks_ = 0;
};

}  // namespace Quill::Whiskerdom::Manager
