/*
 * Runs the internal recorder against an in-memory sound device, a guarded clock and a temporary
 * folder. The device's reports are queued in CInternalRecorderRoad and reach the recorder only
 * when Pump is called, so each test decides when a buffer counts as finished. HearBuffer feeds the
 * input side and PlayOut runs the output side to its end. What the dialogs are told gathers in
 * log.calls, and the packets sent to the card in road.packets. The last test also checks the table
 * of error texts directly.
 */
#include "runtime/core/recorder/CInternalRecorder.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "runtime/core/audio/AudioMessages.h"
#include "runtime/core/audio/CMemoryAudioDevice.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/core/recorder/CInternalRecorderHost.h"
#include "runtime/core/recorder/CRecallRecorder.h"
#include "runtime/core/recorder/CRecordingInfo.h"
#include "tests/support/CClockGuard.h"
#include "tests/support/CTempDir.h"

namespace {

// Bytes to 16-bit samples; the next line halves that again, because a stereo frame holds two
// samples.
constexpr size_t kInternalInputSamples = CRecallRecorder::kInputBytes / 2;
constexpr size_t kInternalFrames = kInternalInputSamples / 2;

// The dialogs' side: what the recorder tells them, and a play-last that
// plays the newest recording of the kind from its start.
class CInternalRecorderLog : public CInternalRecorderHost {
public:
    std::vector<std::string> calls;
    // Not owned. Make points it at the recorder built last, and PlayNewest must not be called
    // before that.
    CInternalRecorder* recorder = nullptr;

    void ShowRecording(int kind) override { calls.push_back("recording " + std::to_string(kind)); }
    void ShowIdle(int kind) override { calls.push_back("idle " + std::to_string(kind)); }
    void EndPlayback(int kind) override { calls.push_back("end " + std::to_string(kind)); }
    // The return value comes back to the caller of PlayLast unchanged, so the 3 for an empty index
    // can be told apart from the recorder's own refusals.
    int PlayNewest(int kind) override {
        const CRecallRecorder* recall = recorder->Recorder(kind);
        if (recall->Index().Recordings().empty()) {
            return 3;
        }
        // The index is ordered by key, so its last entry is taken as the newest recording.
        recorder->StartPlayback(kind, recall->Index().Recordings().rbegin()->first, 0);
        // Answers 0 even when the playback could not be started; such a failure shows only in the
        // messages and the playback state.
        return 0;
    }
    void ShowMessage(std::string_view text) override { calls.emplace_back(text); }
};

// The main frame's road for the device's reports, and the packets sent.
class CInternalRecorderRoad : public CNotificationHost, public CPacketSender {
public:
    // Holds the reports until Pump, so the recorder is not re-entered from inside a device call.
    std::deque<std::pair<uint32_t, intptr_t>> posted;
    std::vector<std::string> packets;
    std::vector<uint32_t> handled;

    void PostNotification(uint32_t id, intptr_t param) override { posted.emplace_back(id, param); }
    int Send(const CCardPacket& packet, CKelvoThread* /*thread*/) override {
        // Noted as opcode/subtype, so "65/1" is opcode 65 with subtype 1.
        packets.push_back(std::to_string(packet.Opcode()) + "/" + std::to_string(packet.SubType()));
        return 1;
    }
    void Pump(CInternalRecorder& recorder) {
        while (!posted.empty()) {
            // The entry is copied and removed before it is acted on, because handling one report
            // can post another. The loop runs until these are used up as well.
            const auto [id, param] = posted.front();
            posted.pop_front();
            // Every id is noted, also those that lead to no call below, such as
            // RecordingPlaybackComplete.
            handled.push_back(id);
            if (id == NotifyId::RecordingComplete) {
                recorder.OnInputBufferDone();
            } else if (id == NotifyId::PlaybackComplete) {
                recorder.OnPlaybackBufferDone(static_cast<int>(param));
            }
        }
    }
};

class InternalRecorderTest : public testing::Test {
protected:
    // Builds a recorder on the fixture's shared device, log and road. Recorders made in one test
    // also share the folder "rec", so a later one can find the files of an earlier one. The road
    // is passed twice, once to take notifications and once to send packets.
    std::unique_ptr<CInternalRecorder> Make(bool fullDuplex, bool select = true, bool telephone = true) {
        CRecorderSettings settings;
        settings.minutes = 10;
        settings.folder = dir.Path() / "rec";
        settings.fullDuplex = fullDuplex;
        auto recorder = std::make_unique<CInternalRecorder>(
            select, telephone, false, settings, CInternalRecorder::SParts{device, log, &road, road, calls});
        log.recorder = recorder.get();
        return recorder;
    }
    // One input buffer of the ramps (left up, right down) heard and handed
    // on, ten seconds later.
    void HearBuffer(CInternalRecorder& recorder) {
        std::vector<int16_t> stereo(kInternalInputSamples);
        for (size_t i = 0; i < kInternalFrames; ++i) {
            // The ramp runs on from buffer to buffer through heard and wraps at 20000, which keeps
            // it within 16 bits: position 20005 gives 5 on the left and -5 on the right. The
            // opposite signs make swapped or mixed channels visible.
            stereo[2 * i] = static_cast<int16_t>((heard + i) % 20000);
            stereo[2 * i + 1] = static_cast<int16_t>(-static_cast<int>((heard + i) % 20000));
        }
        heard += kInternalFrames;
        device.ScriptInput(stereo);
        // The clock moves before the buffer is delivered, so the recorder sees the time at which
        // the buffer became full.
        clock.AdvanceTicks(10000);
        device.DeliverInput(kInternalInputSamples);
        road.Pump(recorder);
    }
    // Plays what is queued to the end.
    void PlayOut(CInternalRecorder& recorder) {
        // The limit of ten rounds keeps a playback that never ends from hanging the test; the
        // caller's check of the state then fails instead.
        for (int i = 0; i < 10 && recorder.PlaybackState() != 0; ++i) {
            device.FinishBuffers();
            road.Pump(recorder);
        }
    }

    CTempDir dir;
    CClockGuard clock{50000, 1'700'000'000};
    CMemoryAudioDevice device;
    CInternalRecorderLog log;
    CInternalRecorderRoad road;
    CRecallRecorderHost calls;
    // Frames heard so far in this test, over all its recorders; the starting point of the next
    // ramp.
    size_t heard = 0;
};

TEST_F(InternalRecorderTest, RecordsEachChannelAndPlaysTheNewestRecordingBack) {
    auto recorder = Make(true);
    ASSERT_FALSE(recorder->Failed());
    EXPECT_EQ(device.LastInputFormat().channels, 2);
    EXPECT_EQ(device.LastInputFormat().sampleRate, 11025);
    EXPECT_EQ(recorder->InputState(), CInternalRecorder::kInputRunning);
    // Two buffers are kept with the device, so one can go on filling while the other is handled.
    // The count must be back at two after every buffer heard.
    EXPECT_EQ(device.QueuedInputBuffers(), 2);

    EXPECT_EQ(recorder->StartRecording(CInternalRecorder::kSelect), 0);
    EXPECT_EQ(recorder->InputState(), CInternalRecorder::kRecording);
    HearBuffer(*recorder);
    HearBuffer(*recorder);
    EXPECT_EQ(device.QueuedInputBuffers(), 2);  // each given back
    recorder->StopRecording(CInternalRecorder::kSelect);
    EXPECT_EQ(recorder->InputState(), CInternalRecorder::kInputRunning);
    // The number is the kind, so kSelect is 0 here.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"recording 0", "idle 0"}));
    const auto& recordings = recorder->Recorder(CInternalRecorder::kSelect)->Index().Recordings();
    ASSERT_EQ(recordings.size(), 1U);
    // Two buffers of ten seconds each.
    EXPECT_EQ(recordings.begin()->second->m_nSeconds, 20);
    // The telephone recorder listens to the same input but was never started, so it must have kept
    // nothing.
    EXPECT_TRUE(recorder->Recorder(CInternalRecorder::kTelephone)->Index().Recordings().empty());

    // Played back: the left channel, mono, with the card's sound path on
    // for it and off after it.
    log.calls.clear();
    EXPECT_EQ(recorder->PlayLast(CInternalRecorder::kSelect), 0);
    EXPECT_EQ(recorder->PlaybackState(), CInternalRecorder::kPlaying);
    EXPECT_EQ(device.LastFormat().channels, 1);
    EXPECT_EQ(road.packets, std::vector<std::string>{"65/1"});
    // A second request during a playback is refused and leaves the first one alone: further down
    // there is still just one packet for on and one for off.
    EXPECT_EQ(recorder->PlayLast(CInternalRecorder::kSelect), CInternalRecorder::kBusyPlaying);
    PlayOut(*recorder);
    EXPECT_EQ(recorder->PlaybackState(), CInternalRecorder::kNotPlaying);
    EXPECT_EQ(road.packets, (std::vector<std::string>{"65/1", "65/0"}));
    EXPECT_EQ(road.handled.back(), NotifyId::RecordingPlaybackComplete);
    EXPECT_EQ(log.calls, std::vector<std::string>{"end 0"});
    // The quarter second before the start (silence here), then the left
    // ramp of both buffers.
    constexpr size_t kPreRoll = CRecallRecorder::kPreRollBytes / 4;
    // Playback is mono, one sample for each stereo frame of 4 bytes, which is why the pre-roll was
    // divided by 4 to get its length in played samples.
    const std::vector<int16_t> played = device.Played();
    ASSERT_GE(played.size(), kPreRoll + 2 * kInternalFrames);
    for (size_t i : {size_t{0}, kPreRoll - 1}) {
        EXPECT_EQ(played[i], 0) << i;
    }
    // Picks the first frames, one in the middle, one just past the seam between the two buffers
    // and the very last. Nothing was heard before the recording, so the frame number modulo 20000
    // is the expected sample.
    for (size_t frame : {size_t{0}, size_t{1}, size_t{5000}, kInternalFrames + 7, 2 * kInternalFrames - 1}) {
        EXPECT_EQ(played[kPreRoll + frame], static_cast<int16_t>(frame % 20000)) << frame;
    }
}

TEST_F(InternalRecorderTest, WithoutFullDuplexAPlaybackStopsTheInputUntilItEnds) {
    // Each pass builds its own recorder, which is destroyed at the end of the pass and gives up
    // its input, so the count of open inputs starts afresh.
    for (const bool fullDuplex : {false, true}) {
        SCOPED_TRACE(fullDuplex);
        auto recorder = Make(fullDuplex);
        recorder->StartRecording(CInternalRecorder::kTelephone);
        HearBuffer(*recorder);
        recorder->StopRecording(CInternalRecorder::kTelephone);
        if (fullDuplex) {
            // Gives the playback a running recording to disturb. It is left out without full
            // duplex, where a playback during a recording is refused as busy.
            recorder->StartRecording(CInternalRecorder::kSelect);
        }
        ASSERT_EQ(recorder->PlayLast(CInternalRecorder::kTelephone), 0);
        if (fullDuplex) {
            // Recording goes on beside the playback.
            EXPECT_EQ(recorder->InputState(), CInternalRecorder::kRecording);
            EXPECT_EQ(device.OpenInputs(), 1);
            HearBuffer(*recorder);
            // The recording is listed in the index while it is still going on, before any stop.
            EXPECT_EQ(recorder->Recorder(CInternalRecorder::kSelect)->Index().Recordings().size(), 1U);
        } else {
            // The input is closed altogether for the playback, not merely paused, so it has to be
            // opened again afterwards with both buffers queued.
            EXPECT_EQ(recorder->InputState(), CInternalRecorder::kStoppedForPlayback);
            EXPECT_EQ(device.OpenInputs(), 0);
        }
        PlayOut(*recorder);
        // The input returns to what it was doing before: still recording with full duplex, merely
        // running without.
        EXPECT_EQ(recorder->InputState(),
                  fullDuplex ? CInternalRecorder::kRecording : CInternalRecorder::kInputRunning);
        EXPECT_EQ(device.OpenInputs(), 1);
        EXPECT_EQ(device.QueuedInputBuffers(), 2);
    }
}

TEST_F(InternalRecorderTest, PlayLastAnswersWhyItCannotPlay) {
    auto selectOnly = Make(false, true, false);
    EXPECT_EQ(selectOnly->PlayLast(CInternalRecorder::kTelephone), CInternalRecorder::kNoRecorder);
    EXPECT_EQ(selectOnly->PlayLast(CInternalRecorder::kSelect), 3);  // nothing recorded yet
    selectOnly->StartRecording(CInternalRecorder::kSelect);
    // This recorder was made without full duplex, so its own running recording is enough to refuse
    // a playback.
    EXPECT_EQ(selectOnly->PlayLast(CInternalRecorder::kSelect), CInternalRecorder::kBusyRecording);
    HearBuffer(*selectOnly);
    selectOnly->StopRecording(CInternalRecorder::kSelect);
    // A logging playback marks the recorder as busy playing even though it has started nothing
    // itself. The refusal comes before an output is opened.
    selectOnly->SetLoggingPlayback(true);
    EXPECT_EQ(selectOnly->PlayLast(CInternalRecorder::kSelect), CInternalRecorder::kBusyPlaying);
    EXPECT_EQ(device.OpenOutputs(), 0);
    selectOnly->SetLoggingPlayback(false);
    EXPECT_EQ(selectOnly->PlayLast(CInternalRecorder::kSelect), 0);
    EXPECT_EQ(device.OpenOutputs(), 1);

    // A demo recorder, or one with neither recorder, opens nothing.
    selectOnly.reset();
    CRecorderSettings settings;
    settings.folder = dir.Path() / "demo";
    // Two ways to an inert recorder: the demo flag with a recorder selected, and no demo flag but
    // neither recorder selected. IsDemo answers true for both.
    for (const auto& [select, demo] : {std::pair{true, true}, std::pair{false, false}}) {
        CInternalRecorder inert(select, false, demo, settings,
                                CInternalRecorder::SParts{device, log, &road, road, calls});
        EXPECT_TRUE(inert.IsDemo());
        EXPECT_EQ(inert.InputState(), CInternalRecorder::kClosed);
        EXPECT_EQ(inert.PlayLast(CInternalRecorder::kSelect), CInternalRecorder::kNoRecorder);
    }
    // Holds only because selectOnly was destroyed above; it had an input open. The settings folder
    // must not even be created.
    EXPECT_EQ(device.OpenInputs(), 0);
    EXPECT_FALSE(std::filesystem::exists(settings.folder));
}

TEST_F(InternalRecorderTest, SoundCardFailuresTellTheOperatorWhatFailed) {
    // Each failure is set for the next such call only, so the three recorders fail at opening,
    // starting and adding a buffer in turn, and each shows a message of its own.
    device.FailNextInputOpen(EAudioError::badFormat);
    EXPECT_TRUE(Make(false)->Failed());
    device.FailNextInputStart(EAudioError::noDriver);
    EXPECT_TRUE(Make(false)->Failed());
    device.FailNextInputAdd(EAudioError::unprepared);
    EXPECT_TRUE(Make(false)->Failed());
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Internal Recorder: Bad format",
                                                   "Internal Recorder: On start, no driver",
                                                   "Internal Recorder: On add, unprepared"}));

    // A playback whose output cannot be written gives the input back.
    auto recorder = Make(false);
    recorder->StartRecording(CInternalRecorder::kSelect);
    HearBuffer(*recorder);
    recorder->StopRecording(CInternalRecorder::kSelect);
    log.calls.clear();
    // The output opens but the first write fails. PlayLast still answers 0, the dialogs are told
    // that the playback ended, and no packet goes out because the card's sound path was never
    // switched on.
    device.FailNextWrite(EAudioError::noMemory);
    EXPECT_EQ(recorder->PlayLast(CInternalRecorder::kSelect), 0);
    EXPECT_EQ(recorder->PlaybackState(), CInternalRecorder::kNotPlaying);
    EXPECT_EQ(recorder->InputState(), CInternalRecorder::kInputRunning);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Internal Recorder: On out write, no memory", "end 0"}));
    EXPECT_TRUE(road.packets.empty());

    struct SCase {
        EAudioCall call;
        EAudioError error;
        const char* text;  // null: nothing shown
    };
    // The wording depends on the call as well as the error: noMemory reads "No memory" at opening
    // and "On start, no memory" at starting. Errors without a wording of their own give an
    // "Unknown error" text on the input calls, while opening and preparing the output give null,
    // which shows the operator nothing.
    const SCase cases[] = {
        {EAudioCall::inputOpen, EAudioError::badDevice, "Internal Recorder: Bad device ID"},
        {EAudioCall::inputOpen, EAudioError::allocated, "Internal Recorder: Already allocated"},
        {EAudioCall::inputOpen, EAudioError::noMemory, "Internal Recorder: No memory"},
        {EAudioCall::inputOpen, EAudioError::syncError, "Internal Recorder: Unknown error on waveInOpen"},
        {EAudioCall::inputPrepare, EAudioError::invalidHandle,
         "Internal Recorder: On prepare, invalid handle"},
        {EAudioCall::inputPrepare, EAudioError::other,
         "Internal Recorder: Unknown error in waveInPrepareHeader"},
        {EAudioCall::inputAdd, EAudioError::noDriver, "Internal Recorder: On add, no driver"},
        {EAudioCall::inputAdd, EAudioError::badFormat, "Internal Recorder: Unknown error in waveInAddBuffer"},
        {EAudioCall::inputStart, EAudioError::noMemory, "Internal Recorder: On start, no memory"},
        {EAudioCall::inputStart, EAudioError::unprepared, "Internal Recorder: Unknown error in waveInStart"},
        {EAudioCall::outputOpen, EAudioError::syncError, "Internal Recorder: On out open, sync error"},
        {EAudioCall::outputOpen, EAudioError::other, nullptr},
        {EAudioCall::outputPrepare, EAudioError::noDriver, "Internal Recorder: On out prepare, no driver"},
        {EAudioCall::outputPrepare, EAudioError::unprepared, nullptr},
        {EAudioCall::outputWrite, EAudioError::invalidHandle,
         "Internal Recorder: On out write, invalid handle"},
        {EAudioCall::outputWrite, EAudioError::unprepared, "Internal Recorder: On out write, unprepared"},
        {EAudioCall::inputOpen, EAudioError::none, nullptr},
    };
    for (const SCase& c : cases) {
        const char* text = AudioErrorMessage(c.call, c.error);
        // EXPECT_STREQ treats null as equal only to null, so the rows without a text are checked
        // as strictly as the others.
        EXPECT_STREQ(text, c.text) << static_cast<int>(c.call) << " " << static_cast<int>(c.error);
    }
}

}  // namespace
