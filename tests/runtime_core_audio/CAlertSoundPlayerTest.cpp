/*
 * Drives a CAlertSoundPlayer against an in-memory sound card and checks what it asks of its host,
 * the sound path and the device. Play picks a file under the temporary root, opens an output and
 * writes the samples; the end of the sound comes back as a posted notification. No message loop
 * runs here, so FinishSound carries that notification to the player by hand. The player counts as
 * playing until then, or until Stop is called.
 */
#include "runtime/core/audio/CAlertSoundPlayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "model/CardOpcodes.h"
#include "model/NotificationIds.h"
#include "platform/CRootFolder.h"
#include "runtime/core/audio/CAlertSoundHost.h"
#include "runtime/core/audio/CMemoryAudioDevice.h"
#include "runtime/core/recorder/CWaveFileWriter.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CSoundPathPackets.h"
#include "tests/support/CTempDir.h"

namespace {

const std::string kSoundOn = CSoundPathPackets::kOn;
const std::string kSoundOff = CSoundPathPackets::kOff;

// The calls that act on the host go into one list, in order, so a test can check that one came
// before another. The queries record nothing and answer from the fields, which a test sets before
// it calls Play.
class CRecordingSoundHost : public CAlertSoundHost {
public:
    std::vector<std::string> calls;
    bool canPlay = true;
    bool logging = false;
    // With 0 there is nothing to stop. With 1 or 2 the player stops the playback before its sound,
    // but resumes it afterwards for 1 alone.
    int playbackState = 0;

    bool CanPlaySounds() const override { return canPlay; }
    bool IsLoggingPlayback() const override { return logging; }
    int PlaybackState() const override { return playbackState; }
    // Fixed, so that the "resume 1" the tests expect shows this kind handed back.
    int PlaybackKind() const override { return 1; }
    void StopPlayback() override { calls.emplace_back("stop playback"); }
    void KeepAlive(std::chrono::milliseconds ms) override {
        calls.push_back("keep alive " + std::to_string(ms.count()));
    }
    void ResumePlayback(int kind) override { calls.push_back("resume " + std::to_string(kind)); }
    void SetSoundOutput(bool on) override { calls.push_back(on ? "output on" : "output off"); }
    void Beep() override { calls.emplace_back("beep"); }
    void ShowMessage(std::string_view text) override { calls.emplace_back(text); }
};

// A sound file of the recorder's format holding `samples`.
void WriteSoundFile(const std::filesystem::path& path, const std::vector<int16_t>& samples) {
    CWaveFileWriter writer(CreateWaveFileSink(path));
    // A failed ASSERT leaves this helper but not the test that called it, and it needs the void
    // return type.
    ASSERT_EQ(writer.WriteHeader(), CWaveFileWriter::EHeaderResult::ok);
    std::vector<uint8_t> bytes;
    for (int16_t sample : samples) {
        // Samples go out low byte first, as WAVE files hold them: -2 is 0xFFFE and becomes 0xFE,
        // 0xFF.
        bytes.push_back(static_cast<uint8_t>(sample & 0xFF));
        bytes.push_back(static_cast<uint8_t>((static_cast<uint16_t>(sample) >> 8) & 0xFF));
    }
    ASSERT_TRUE(writer.Append(bytes));
    writer.Finish();
}

// Members are built from top to bottom and destroyed in reverse. The player therefore stands last,
// after the device, host, packets and sink it is given, and root follows dir, whose path it takes.
class AlertSoundPlayerTest : public ::testing::Test {
protected:
    CTempDir dir;
    CRootFolderGuard root{dir.Path()};
    CMemoryAudioDevice device;
    CRecordingSoundHost host;
    CSoundPathPackets packets;
    CRecordingServices posted;
    CAlertSoundPlayer player{device, host, packets, &posted};
    // Mixed signs and five different values make a wrong byte order or a lost sample show up, and
    // set this sound apart from the 7, 7 of ring.wav.
    const std::vector<int16_t> errorSound{1, -2, 3, -4, 5};

    void SetUp() override {
        std::filesystem::create_directories(dir / "PROGRAM");
        WriteSoundFile(dir / "PROGRAM" / "error.wav", errorSound);
        WriteSoundFile(dir / "PROGRAM" / "ring.wav", {7, 7});
    }

    // The device finishes the sound; its report comes back to the player.
    void FinishSound() {
        // Earlier posts are dropped first, so the loop passes on just what this finish reports.
        posted.Clear();
        device.FinishBuffers();
        for (const std::string& call : posted.Calls()) {
            // A post is recorded as "P", the id, a colon and a value; the value is what the player
            // is given. Any other post fails the assertion.
            const std::string prefix = "P" + std::to_string(NotifyId::PlaybackComplete) + ":";
            ASSERT_EQ(call.rfind(prefix, 0), 0u);
            player.OnPlaybackComplete(std::stoi(call.substr(prefix.size())));
        }
    }
};

TEST_F(AlertSoundPlayerTest, SoundNumbersNameTheirFilesAndAnyOtherIsTheErrorSound) {
    // 0 and 6 lie just outside the range 1 to 5, and -1 shows that a negative number is caught as
    // well.
    const std::vector<std::pair<int, std::string>> cases{
        {1, "diagbell.wav"}, {2, "timerexp.wav"}, {3, "auxinput.wav"}, {4, "emg_ani.wav"},
        {5, "ring.wav"},     {0, "error.wav"},    {6, "error.wav"},    {-1, "error.wav"}};
    for (const auto& [number, name] : cases) {
        EXPECT_EQ(CAlertSoundPlayer::SoundFileName(number), name) << number;
    }
}

TEST_F(AlertSoundPlayerTest, SoundZeroPlaysTheErrorSoundWithTheSoundPathOnUntilItEnds) {
    player.Play(0);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(device.Played(), errorSound);
    EXPECT_EQ(device.LastFormat().sampleRate, 11025);
    EXPECT_EQ(packets.sent, std::vector<std::string>{kSoundOn});
    EXPECT_EQ(host.calls, std::vector<std::string>{"output on"});

    player.Play(5);  // dropped while the first plays
    // Were the second sound queued instead of dropped, 7, 7 would follow the error sound here.
    EXPECT_EQ(device.Played(), errorSound);

    FinishSound();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(packets.sent, (std::vector<std::string>{kSoundOn, kSoundOff}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"output on", "output off"}));
    // The output must be closed along with the sound, not kept for the next one.
    EXPECT_EQ(device.OpenOutputs(), 0);
    EXPECT_FALSE(player.OnPlaybackComplete(1));  // a late report is the recorder's
}

TEST_F(AlertSoundPlayerTest, WithoutFullDuplexRecordingEverySoundIsABeep) {
    host.canPlay = false;
    player.Play(5);
    EXPECT_EQ(host.calls, std::vector<std::string>{"beep"});
    EXPECT_TRUE(device.Played().empty());
    EXPECT_TRUE(packets.sent.empty());
}

TEST_F(AlertSoundPlayerTest, ALoggingPlaybackSilencesSounds) {
    host.logging = true;
    player.Play(5);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(device.Played().empty());
    // An empty list means there is not even a beep: a logging playback is neither stopped nor
    // disturbed.
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(AlertSoundPlayerTest, ARecallPlaybackInFullFlowPlaysOnAfterTheSoundOneInItsLastBufferDoesNot) {
    struct SCase {
        int state;
        std::vector<std::string> calls;
    };
    // The order matters: the playback is stopped and the host kept alive for 200 ms before the
    // output goes on, and a resume comes only after the output is off again.
    const std::vector<SCase> cases{
        {1, {"stop playback", "keep alive 200", "output on", "output off", "resume 1"}},
        {2, {"stop playback", "keep alive 200", "output on", "output off"}},
    };
    for (const SCase& c : cases) {
        host.calls.clear();
        host.playbackState = c.state;
        player.Play(5);
        FinishSound();
        EXPECT_EQ(host.calls, c.calls) << c.state;
    }
}

TEST_F(AlertSoundPlayerTest, AMissingOrBrokenSoundFilePlaysNothingAndTheNextSoundPlays) {
    std::filesystem::remove(dir / "PROGRAM" / "error.wav");
    host.playbackState = 1;
    player.Play(9);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(packets.sent.empty());
    // The playback was stopped for a sound that then could not be read, so it has to be resumed on
    // this path too.
    EXPECT_EQ(host.calls.back(), "resume 1");

    // Begins like a WAVE file, so the content has to be checked beyond its first four bytes.
    std::ofstream(dir / "PROGRAM" / "diagbell.wav") << "RIFF not a sound";
    host.playbackState = 0;
    player.Play(1);
    EXPECT_FALSE(player.IsPlaying());

    player.Play(5);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(device.Played(), (std::vector<int16_t>{7, 7}));
}

TEST_F(AlertSoundPlayerTest, EachOutputOpenFailureShowsItsTextAndLeavesThePlayerReady) {
    const std::vector<std::pair<EAudioError, std::string>> cases{
        {EAudioError::badDevice, "Internal Recorder: On out open, bad device"},
        {EAudioError::allocated, "Internal Recorder: On out open, already allocated"},
        {EAudioError::noDriver, "Internal Recorder: On out open, no driver"},
        {EAudioError::noMemory, "Internal Recorder: On out open, no memory"},
        {EAudioError::badFormat, "Internal Recorder: On out open, bad format"},
        {EAudioError::syncError, "Internal Recorder: On out open, sync error"},
        {EAudioError::other, ""},
    };
    for (const auto& [error, text] : cases) {
        host.calls.clear();
        device.FailNextOpen(error);
        player.Play(5);
        // An error without a text shows no message at all, which is not the same as showing an
        // empty one.
        EXPECT_EQ(host.calls, text.empty() ? std::vector<std::string>{} : std::vector<std::string>{text});
        EXPECT_FALSE(player.IsPlaying());
    }
    // None of the seven failures sent a packet, so the sound path is switched on after the output
    // has opened, not before.
    EXPECT_TRUE(packets.sent.empty());
    player.Play(5);
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(AlertSoundPlayerTest, StopEndsTheSoundAtOnce) {
    player.Play(5);
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(packets.sent, (std::vector<std::string>{kSoundOn, kSoundOff}));
    // A second Stop finds nothing playing; another "off" packet would make the count 3.
    player.Stop();
    EXPECT_EQ(packets.sent.size(), 2u);
}

}  // namespace
