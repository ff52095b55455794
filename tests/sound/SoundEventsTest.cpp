/*
 * Raises game sound events in a headless engine and checks what the audio recorder kept: clip
 * names, start frames, pitches and mixed samples. The usual path is to install the sound table,
 * raise events through Sound() or let a tap emit, step frames, then read back with Played, Rms and
 * Peak. The times in the checks assume 60 frames a second, so 90 frames fill 1.5 s of the mix.
 */
#include "SoundTest.h"
#include "platform/ui/Button.h"
#include "sound/SoundRecipes.h"

namespace {
SoundEvents& Sound() { return SoundEvents::Instance(); }
} // namespace

// A level's worth of events, scripted: a tap pours, a stroke turns solid, three flies burst (two in
// the same frame), a coin is collected, the level completes and four coins of the fly-in land.
class ScriptedLevel : public SoundTest {
protected:
    void Play() {
        MakeFluid(Section(2000));
        MakeTap(150);
        for (int frame = 1; frame <= 240; ++frame) {
            switch (frame) {
            case 45: Sound().Play(SoundEvent::StrokeSolid); break;
            case 90: Sound().Play(SoundEvent::FlyBurst); Sound().Play(SoundEvent::FlyBurst); break;
            case 100: Sound().Play(SoundEvent::FlyBurst); break;
            case 110: Sound().Play(SoundEvent::Coin); break;
            case 130: Sound().Play(SoundEvent::LevelCompleted); break;
            // The second argument is the coin's place in the fly-in, from (200 - 200) / 6 = 0 to
            // (218 - 200) / 6 = 3; the pitch check in PlaysItsSoundsInOrder depends on it.
            case 200: case 206: case 212: case 218: Sound().Play(SoundEvent::CoinLand, (frame - 200) / 6); break;
            default: break;
            }
            // Events are raised before the step, so the two bursts of frame 90 are requested with
            // no frame between them.
            Frames(1);
        }
    }
};

TEST_F(ScriptedLevel, PlaysItsSoundsInOrder) {
    Install();
    Play();
    const std::vector<std::string> expected = {"pour", "tick", "pop", "pop", "pop", "chime", "fanfare",
                                               "coin_ting", "coin_ting", "coin_ting", "coin_ting"};
    EXPECT_EQ(Played(), expected);
    const auto& plays = Audio::Recorder().plays();
    EXPECT_EQ(plays[0].frame, 30) << "the pour starts with the tap, half a second in";
    // Every burst varies its pitch a little; the fly-in counts up a semitone per coin.
    EXPECT_NE(plays[2].pitch, plays[3].pitch);
    // Plays 7 to 10 are the coin_ting entries of the expected list. A semitone is a factor of
    // 2^(1/12), so the last coin, i = 3, is due at about 1.189.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(plays[7 + i].pitch, std::exp2(i / 12.0f), 1e-5f) << i;

    EXPECT_GT(Rms(0.6f, 1.4f), 0.02f) << "the pour is heard";
    EXPECT_LE(Peak(), Mixer::kCeiling + 1e-6f);
}

TEST_F(ScriptedLevel, IsSilentWhenSoundIsOff) {
    UserProgress::Instance().SetEnableSound(false);
    Install();
    Play();
    // An empty list shows that no clip was started at all, which a mix at zero volume alone would
    // not prove.
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(Peak(), 0.0f);
}

TEST_F(ScriptedLevel, IsTheSameEachRun) {
    Install();
    Play();
    // Taken as a copy, because the recorder is read again after the second run.
    std::vector<float> first = Audio::Recorder().mix();
    // The fixture is cycled by hand to get a second fresh engine within one test; gtest's own
    // TearDown then closes that one.
    TearDown();
    SetUp();
    Install();
    Play();
    EXPECT_TRUE(first == Audio::Recorder().mix()) << "same events, same sound, sample for sample";
}

TEST_F(SoundTest, BurstOfRequestsIsHeldToTheVoiceLimit) {
    Install();
    for (int i = 0; i < 100; ++i) Sound().Play(SoundEvent::FlyBurst);
    for (int i = 0; i < 100; ++i) Sound().Play(SoundEvent::Coin);
    Frames(1);
    EXPECT_EQ(Played().size(), 4u + 3u) << "fly_burst allows 4 voices, coin 3";
    // 200 requests less the 4 + 3 that got a voice leaves 193.
    EXPECT_EQ(Audio::Recorder().refused(), 193);
    // The loudest case: every voice has started together.
    Frames(30);
    EXPECT_LE(Peak(), Mixer::kCeiling + 1e-6f);

    // Cycles through the event values from 1 to Count - 1, leaving out value 0, so that many
    // different clips compete for the shared limit.
    for (int i = 0; i < 100; ++i) Sound().Play((SoundEvent)(1 + i % ((int)SoundEvent::Count - 1)));
    EXPECT_LE(Audio::ActiveVoices(), 16) << "the table's voice limit";
}

TEST_F(SoundTest, PourFollowsHowMuchTheTapsEmit) {
    struct Case {
        int perSecond;
        float rms;
    };
    std::vector<Case> cases = {{60, 0}, {150, 0}, {300, 0}};
    for (Case& c : cases) {
        // Gives each rate a new engine inside the SetUp and TearDown that gtest runs around the
        // test, so both must bear being called twice in a row.
        SetUp();
        Install();
        MakeFluid(Section(3000));
        MakeTap(c.perSecond);
        Frames(90);
        // The last half second of the 90 frames, which leaves the pour one second to build up.
        c.rms = Rms(1.0f, 1.5f);
        EXPECT_NEAR(Sound().pourLevel(), c.perSecond / SoundEvents::kFullPourRate, 0.03f) << c.perSecond;
        TearDown();
    }
    EXPECT_GT(cases[0].rms, 0.005f);
    EXPECT_LT(cases[0].rms, cases[1].rms);
    EXPECT_LT(cases[1].rms, cases[2].rms);
}

TEST_F(SoundTest, PourStopsWithTheTap) {
    Install();
    MakeFluid(Section(2000));
    PointEmitter* tap = MakeTap(150);
    Frames(60);
    ASSERT_EQ(Audio::ActiveVoices(), 1);
    tap->StopEmit();
    Frames(90);
    EXPECT_EQ(Audio::ActiveVoices(), 0) << "the loop is freed once the pour has been silent a while";
    // The tap stopped after 60 frames, at 1.0 s, and the 90 frames since end at 2.5 s, so the
    // window opens 0.6 s after the stop.
    EXPECT_LT(Rms(1.6f, 2.5f), 1e-4f) << "silent soon after the tap stops";
    tap->StartEmit();
    Frames(10);
    // The second "pour" is a new start: the first loop had already given up its voice.
    EXPECT_EQ(Played(), (std::vector<std::string>{"pour", "pour"}));
}

TEST_F(SoundTest, WindWhooshesAtMostOncePerCooldown) {
    Install();
    for (int frame = 0; frame < 150; ++frame) {  // pushing liquid for 2.5 s
        Sound().Play(SoundEvent::Wind);
        Frames(1);
    }
    // With 72 frames between whooshes, 150 frames have room for starts at about 0, 72 and 144.
    ASSERT_EQ(Played(), (std::vector<std::string>{"whoosh", "whoosh", "whoosh"}));
    EXPECT_NEAR(Audio::Recorder().plays()[1].frame - Audio::Recorder().plays()[0].frame, 72, 1) << "1.2 s apart";
}

TEST_F(SoundTest, ToggleIsKeptInTheProgressStore) {
    EXPECT_TRUE(Sound().SoundEnabled()) << "a store without the key reads as on";
    Install();
    Sound().SetSoundEnabled(false);
    EXPECT_TRUE(Audio::IsMuted());
    // The fallback of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(UserProgress::Instance().GetInt("EnableSound", -1), 0);
    // Must come before ResetInstance, since the later check is meant to read the value from the
    // file and not from memory.
    UserProgress::Instance().SaveToDisk();

    Sound().Shutdown();
    UserProgress::ResetInstance();
    Install();
    EXPECT_TRUE(Audio::IsMuted()) << "read back from the file at the next start";
    Sound().SetSoundEnabled(true);
    Sound().Play(SoundEvent::ButtonClick);
    EXPECT_EQ(Played(), std::vector<std::string>{"click"});
}

TEST_F(SoundTest, EventsBeforeInstallDoNothing) {
    Sound().Play(SoundEvent::FlyBurst);
    Sound().OnParticlesEmitted(10);
    Frames(2);
    EXPECT_FALSE(Audio::IsInitialised());
}

TEST_F(SoundTest, MissingWavFileNamedByTheTableIsAnError) {
    std::string error;
    auto table = SoundTable::Load(SoundTable::DefaultPath(), SoundRecipes::Has, &error);
    ASSERT_TRUE(table) << error;
    // Changed after Load has accepted the table, so it is Install that has to notice the missing
    // file.
    table->entries[(size_t)SoundEvent::Coin].sound = "sounds/no_such_coin.wav";
    Log::SetQuiet(true);
    EXPECT_FALSE(Sound().Install(*table, {}, &error));
    EXPECT_NE(error.find("sounds.json, events.coin, field \"sound\": "), std::string::npos) << error;
    EXPECT_NE(error.find("sounds/no_such_coin.wav"), std::string::npos) << error;
    EXPECT_FALSE(Sound().installed());
}

TEST_F(SoundTest, EveryButtonClicks) {
    Install();
    Button* button = GameObject::Create("Button")->AddComponent<Button>();
    int handled = 0;
    button->AddListener([&] { ++handled; });
    // The test raises no sound event itself, so the recorded click can only come from the button.
    button->Click();
    button->SetInteractable(false);
    button->Click();
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(Played(), std::vector<std::string>{"click"}) << "a greyed button does not click";
}
