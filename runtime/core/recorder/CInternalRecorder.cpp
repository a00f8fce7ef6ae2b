/*
 * Keeps the sound input running in two stereo buffers that the device fills in turn; each full one
 * goes to the recall recorders that are recording and is then queued again. Playback works the
 * other way round: two mono buffers are loaded from a recall recorder's blocks and refilled as the
 * output hands them back. m_inputState and m_playbackState decide what each call may do, and
 * without full duplex one side is closed before the other runs.
 */
#include "runtime/core/recorder/CInternalRecorder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <span>
#include <system_error>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "platform/Log.h"
#include "platform/TickCount.h"
#include "runtime/core/audio/AudioMessages.h"
#include "runtime/core/audio/SoundPath.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/core/recorder/CInternalRecorderHost.h"
#include "runtime/core/recorder/CRecallRecorder.h"

namespace {

constexpr size_t kInputSamples = CRecallRecorder::kInputBytes / sizeof(int16_t);
constexpr int kSampleRate = CRecallRecorder::kSamplesPerSecond;

// The count is in samples and the result in bytes: 100 samples give 200 bytes. It is capped at the
// vector's size, so a larger count from the device cannot read past the buffer.
std::span<const uint8_t> Bytes(const std::vector<int16_t>& samples, size_t count) {
    return {reinterpret_cast<const uint8_t*>(samples.data()),
            std::min(count, samples.size()) * sizeof(int16_t)};
}

}  // namespace

CInternalRecorder::CInternalRecorder(bool select, bool telephone, bool demo,
                                     const CRecorderSettings& settings, SParts parts)
    : m_parts(parts) {
    // The placeholder keeps m_demo true, its input closed and both recorder slots empty, so
    // Recorder() gives null and the calls that need a recorder return early.
    if (demo || (!select && !telephone)) {
        return;
    }
    m_demo = false;
    m_fullDuplex = settings.fullDuplex;
    std::error_code ignored;
    std::filesystem::create_directories(settings.folder, ignored);
    const CRecallRecorder::CBlockFileBuilder build =
        m_parts.buildBlockFile ? m_parts.buildBlockFile : CRecallRecorder::CreateBlockFile;
    if (select) {
        m_recorders[kSelect] =
            std::make_unique<CRecallRecorder>(kSelect, settings.folder, settings.Blocks(), *this, build);
    }
    if (telephone) {
        m_recorders[kTelephone] =
            std::make_unique<CRecallRecorder>(kTelephone, settings.folder, settings.Blocks(), *this, build);
    }
    for (size_t i = 0; i < 2; ++i) {
        // Sized before StartInput, which hands the input buffers to the device. The zeroed
        // pre-rolls give silence to a recording that starts before a first buffer has filled.
        m_inputBuffers[i].assign(kInputSamples, 0);
        m_preRoll[i].assign(CRecallRecorder::kPreRollBytes, 0);
        m_playBuffers[i].assign(CRecallRecorder::kBlockBytes, 0);
    }
    if (!StartInput()) {
        m_failed = true;
    }
}

CInternalRecorder::~CInternalRecorder() {
    CloseOutput();
    if (m_input) {
        m_input->Reset();
        m_input.reset();
    }
    // Each recall recorder saves its index and ends its WAV writer.
    m_recorders[kSelect].reset();
    m_recorders[kTelephone].reset();
}

CRecallRecorder* CInternalRecorder::Recorder(int kind) const {
    // A kind out of range and a recorder that is not enabled both give null, so callers need one
    // test.
    return kind == kSelect || kind == kTelephone ? m_recorders[static_cast<size_t>(kind)].get() : nullptr;
}

bool CInternalRecorder::StartInput() {
    // StopPlayback clears the playback state before it calls StartInput, so this branch does not
    // tell the host a second time.
    if (m_playbackState != kNotPlaying && !m_fullDuplex) {
        const int kind = m_playbackKind;
        m_playbackState = kNotPlaying;
        CloseOutput();
        if (m_parts.notifications != nullptr) {
            m_parts.notifications->PostNotification(NotifyId::RecordingPlaybackComplete, 0);
        }
        m_parts.host.EndPlayback(kind);
    }
    if (m_input) {
        m_input->Reset();
        m_input.reset();
    }
    // Stays closed on each failing path below; StartRecording then answers -2.
    m_inputState = kClosed;
    CNotificationHost* notifications = m_parts.notifications;
    EAudioError error = EAudioError::none;
    m_input = m_parts.device.OpenInput(
        {2, kSampleRate},
        [notifications](int /*handle*/) {
            if (notifications != nullptr) {
                notifications->PostNotification(NotifyId::RecordingComplete, 0);
            }
        },
        error);
    if (!m_input) {
        Tell(error, static_cast<int>(EAudioCall::inputOpen));
        return false;
    }
    // Queued in the order 0, 1, which m_nextDone counts on: buffer 0 is taken to be the first one
    // back.
    for (size_t i = 0; i < 2; ++i) {
        std::ranges::fill(m_inputBuffers[i], int16_t{0});
        if (!AddInputBuffer(i)) {
            m_input.reset();
            return false;
        }
    }
    m_nextDone = 0;
    // Buffer 0 starts filling now. The start of buffer 1 is stamped when buffer 0 is reported
    // full.
    m_inputStart[0] = GetTickCount32();
    if (const EAudioError started = m_input->Start(); started != EAudioError::none) {
        Tell(started, static_cast<int>(EAudioCall::inputStart));
        m_input.reset();
        return false;
    }
    m_inputState = kInputRunning;
    return true;
}

void CInternalRecorder::StopInput() {
    if (m_input) {
        m_input->Reset();
        m_input.reset();
    }
}

bool CInternalRecorder::AddInputBuffer(size_t index) {
    const EAudioError error = m_input->AddBuffer(m_inputBuffers[index]);
    if (error != EAudioError::none) {
        Tell(error, static_cast<int>(EAudioCall::inputAdd));
        return false;
    }
    return true;
}

int CInternalRecorder::StartRecording(int kind) {
    if (!m_fullDuplex && m_playbackState != kNotPlaying) {
        StopPlayback();
    }
    // The recording state is shared by both kinds, so a second recorder may start while the first
    // one runs. Any other state is refused with the state less 2: -2 for a closed input, 1 for one
    // stopped for playback.
    if (m_inputState == kInputRunning) {
        m_inputState = kRecording;
    } else if (m_inputState != kRecording) {
        return m_inputState - 2;
    }
    // A recorder already recording is not begun again, which would restart its times; its dialog
    // is still shown as recording.
    if (CRecallRecorder* recorder = Recorder(kind); recorder != nullptr && !recorder->IsRecording()) {
        recorder->Begin();
    }
    m_parts.host.ShowRecording(kind);
    return 0;
}

void CInternalRecorder::StartTelephoneRecording(CPhoneLine& line) {
    if (line.IsRecordingEnabled() == 0) {
        return;
    }
    StartRecording(kTelephone);
    // Asked after the start, because the recorder's Begin has the same call host make the
    // recording's path.
    if (const std::string path = m_parts.calls.GetRecordingPath(); !path.empty()) {
        CPhoneLine::CallFields fields = line.GetCallFields();
        fields.m_strRecordingFile = path;
        line.SetCallFields(fields);
    }
}

void CInternalRecorder::StopRecording(int kind) {
    if (m_inputState != kInputRunning && m_inputState != kRecording) {
        return;
    }
    CRecallRecorder* recorder = Recorder(kind);
    if (recorder == nullptr || !recorder->IsRecording()) {
        return;
    }
    // The recall recorder tells the dialog once the recording is closed.
    recorder->MarkStop();
    // The buffer filling now holds the recording's end so far: only what
    // the device has written of it is read.
    const size_t filling = m_nextDone;
    const size_t filled = m_input ? m_input->Filled() : 0;
    // With the stop marked, AddAudio cuts the buffer at the stop and closes the recording before
    // it returns. The other buffer's tail serves a recording that began early in this same buffer.
    // The other recorder gets nothing here: it receives the buffer when it is full.
    recorder->AddAudio(Bytes(m_inputBuffers[filling], filled), m_inputStart[filling], m_preRoll[1 - filling]);
    CRecallRecorder* other = Recorder(1 - kind);
    // The shared state falls back to running when the other recorder is not recording either.
    if (m_inputState == kRecording && (other == nullptr || !other->IsRecording())) {
        m_inputState = kInputRunning;
    }
}

bool CInternalRecorder::IsTelephoneRecording() const {
    const CRecallRecorder* recorder = Recorder(kTelephone);
    return recorder != nullptr && recorder->IsRecording();
}

void CInternalRecorder::OnInputBufferDone() {
    // Drops a report still in the queue when the input was closed or stopped for playback.
    if ((m_inputState != kInputRunning && m_inputState != kRecording) || !m_input) {
        return;
    }
    // The two buffers take turns: when 0 is done, 1 becomes the next and its start is stamped now,
    // since the device has just moved on to it.
    const size_t done = m_nextDone;
    m_nextDone = 1 - done;
    m_inputStart[m_nextDone] = GetTickCount32();
    const std::span<const uint8_t> bytes = Bytes(m_inputBuffers[done], kInputSamples);
    // The tail is kept under the buffer's own index, and the recorders get the other index: with
    // buffer 1 done, m_preRoll[1] is written and m_preRoll[0], the end of the buffer before, is
    // passed on. It must be copied before the buffer is cleared below.
    std::memcpy(m_preRoll[done].data(), bytes.data() + bytes.size() - CRecallRecorder::kPreRollBytes,
                CRecallRecorder::kPreRollBytes);
    bool recording = false;
    for (const auto& recorder : m_recorders) {
        if (recorder && recorder->IsRecording()) {
            recorder->AddAudio(bytes, m_inputStart[done], m_preRoll[m_nextDone]);
            // Asked again after AddAudio, which may have closed the recording.
            recording = recording || recorder->IsRecording();
        }
    }
    if (m_inputState == kRecording && !recording) {
        m_inputState = kInputRunning;
    }
    std::ranges::fill(m_inputBuffers[done], int16_t{0});
    AddInputBuffer(done);
}

// The refusals are tested from the lasting to the passing: no such recorder, output in use, then a
// running recording that a playback without full duplex would cut off. Otherwise the dialog's own
// result is returned.
int CInternalRecorder::PlayLast(int kind) {
    if (Recorder(kind) == nullptr) {
        return kNoRecorder;
    }
    if (m_playbackState != kNotPlaying || m_loggingPlayback) {
        return kBusyPlaying;
    }
    if (!m_fullDuplex && m_inputState == kRecording) {
        return kBusyRecording;
    }
    return m_parts.host.PlayNewest(kind);
}

void CInternalRecorder::StartPlayback(int kind, int16_t key, int offsetSeconds) {
    if (m_playbackState != kNotPlaying || m_loggingPlayback) {
        return;
    }
    CRecallRecorder* recorder = Recorder(kind);
    if (recorder == nullptr) {
        m_parts.host.ShowMessage(kind == kSelect
                                     ? "Error: Select recall recorder not available for playback"
                                     : "Error: Telephone recall recorder not available for playback");
        return;
    }
    // The input is closed before the output opens. The state set here is what later tells
    // StopPlayback to start it again.
    const bool stopInput = !m_fullDuplex;
    if (stopInput) {
        StopInput();
        m_inputState = kStoppedForPlayback;
    }
    // A playback that cannot start gives the input back at once.
    auto abandon = [&] {
        CloseOutput();
        if (stopInput) {
            StartInput();
        }
        m_parts.host.EndPlayback(kind);
    };
    CNotificationHost* notifications = m_parts.notifications;
    EAudioError error = EAudioError::none;
    // The handle travels with each done report, so that OnPlaybackBufferDone can tell this stream
    // from an earlier one.
    m_output = m_parts.device.OpenOutput(
        {1, kSampleRate},
        [notifications](int handle) {
            if (notifications != nullptr) {
                notifications->PostNotification(NotifyId::PlaybackComplete, handle);
            }
        },
        error);
    if (!m_output) {
        Tell(error, static_cast<int>(EAudioCall::outputOpen));
        abandon();
        return;
    }
    m_outputEverOpened = true;
    for (auto& buffer : m_playBuffers) {
        std::ranges::fill(buffer, uint8_t{0});
    }
    // Zero when the key is unknown, the recording is shorter than a second, the offset lies past
    // its end or the block cannot be read.
    const size_t first = recorder->FindPlaybackStart(key, m_playBuffers[0], offsetSeconds);
    if (first == 0) {
        abandon();
        return;
    }
    m_playbackKind = kind;
    // m_playbackState is still kNotPlaying up to here, so abandon has no state to undo beyond the
    // streams.
    if (!WriteOutput(0, first)) {
        abandon();
        return;
    }
    m_playbackState = kPlaying;
    // A second block is queued at once, so that one plays while the other is refilled. Without
    // one, the first buffer is already the last.
    const size_t next = recorder->ReadNextBlock(m_playBuffers[1]);
    if (next == 0) {
        m_playbackState = kPlayingLast;
    } else {
        if (!WriteOutput(1, next)) {
            m_playbackState = kPlayingLast;
        }
    }
    SendSoundPath(true);
}

// Queues just the bytes read, not the whole buffer. m_queued counts the buffers the device holds,
// so it rises only after a write that worked.
bool CInternalRecorder::WriteOutput(size_t index, size_t bytes) {
    const std::span<const int16_t> samples(reinterpret_cast<const int16_t*>(m_playBuffers[index].data()),
                                           std::min(bytes, m_playBuffers[index].size()) / sizeof(int16_t));
    if (const EAudioError error = m_output->Write(samples); error != EAudioError::none) {
        Tell(error, static_cast<int>(EAudioCall::outputWrite));
        return false;
    }
    ++m_queued;
    return true;
}

void CInternalRecorder::OnPlaybackBufferDone(int handle) {
    // The output is shared: a report from another stream, or one that comes while an alert sound
    // plays, is not a recording's buffer.
    if (!m_output || m_output->Handle() != handle || m_soundOutput || m_playbackState == kNotPlaying) {
        return;
    }
    // m_queued still counts the buffer now coming back. With two blocks it starts at 2; the first
    // return lowers it to 1 and finds nothing more to read, and the second return sees 1 here and
    // ends the playback.
    if (m_playbackState == kPlayingLast && m_queued <= 1) {
        StopPlayback();
        return;
    }
    --m_queued;
    // Buffers come back in the order they were written, so the index simply alternates.
    const size_t back = m_nextReturned;
    m_nextReturned = 1 - back;
    if (m_playbackState == kPlayingLast) {
        return;
    }
    CRecallRecorder* recorder = Recorder(m_playbackKind);
    std::vector<uint8_t>& buffer = m_playBuffers[back];
    std::ranges::fill(buffer, uint8_t{0});
    const size_t read = recorder != nullptr ? recorder->ReadNextBlock(buffer) : 0;
    if (read == 0) {
        m_playbackState = kPlayingLast;
        return;
    }
    // A failed write ends the playback like the end of the recording does: what is still queued
    // plays out first.
    if (!WriteOutput(back, read)) {
        m_playbackState = kPlayingLast;
    }
}

void CInternalRecorder::StopPlayback() {
    // Nothing plays: the input and the card's sound path stay as they are
    // (a recording in progress keeps its audio, a logging program its path).
    if (m_playbackState == kNotPlaying && !m_output) {
        return;
    }
    const int kind = m_playbackKind;
    // Cleared before StartInput runs, which would otherwise take the playback as still going and
    // tell the host of its end as well.
    m_playbackState = kNotPlaying;
    CloseOutput();
    if (m_inputState == kStoppedForPlayback) {
        StartInput();
    }
    if (m_parts.notifications != nullptr) {
        m_parts.notifications->PostNotification(NotifyId::RecordingPlaybackComplete, 0);
    }
    m_parts.host.EndPlayback(kind);
    SendSoundPath(false);
}

void CInternalRecorder::CloseOutput() {
    if (m_output) {
        m_output->Reset();
        m_output.reset();
    }
    // Both counters start over, since the next playback writes buffer 0 first.
    m_queued = 0;
    m_nextReturned = 0;
}

void CInternalRecorder::ShowRecorderDialog(int kind, bool show) {
    // Hiding is not done here: a false `show` leaves the dialog as it is.
    if (show) {
        m_parts.host.ShowDialog(kind);
    }
}

void CInternalRecorder::HideRecorderDialog(int kind) {
    m_parts.host.HideDialog(kind);
}

void CInternalRecorder::OnRecordingIdle(int kind) {
    // Comes from the recall recorder's FinishRecording before it clears its recording state and
    // before any WAV export.
    m_parts.host.ShowIdle(kind);
}

void CInternalRecorder::SendSoundPath(bool on) {
    ::SendSoundPath(m_parts.sender, on);
}

void CInternalRecorder::Tell(EAudioError error, int call) {
    // A null message means that there is nothing to tell, so the error is neither logged nor
    // shown.
    if (const char* message = AudioErrorMessage(static_cast<EAudioCall>(call), error)) {
        LogLine(std::string("Internal recorder: ") + message);
        m_parts.host.ShowMessage(message);
    }
}
