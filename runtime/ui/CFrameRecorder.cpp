/*
 * Joins the internal recorder, its two windows and the alert sound player, which share one audio
 * device. Commands arrive in OnRecorderCommand and go to the recorder or the player; the recorder
 * is given this object as its host, whose methods show, update and remove the windows. The player
 * exists from construction on, while the recorder exists between Create and DeleteRecorder, so
 * methods that use it check for null first. Lifetimes follow a fixed order: windows go before the
 * recorder, and the player goes before its device is replaced.
 */
#include "runtime/ui/CFrameRecorder.h"
#include "runtime/core/app/CPositionRuntime.h"

#include <array>

#include <QApplication>
#include <QWidget>

#include "model/FunctionTypeIds.h"
#include "model/NotificationIds.h"
#include "model/OperatorMessageIds.h"
#include "model/cards/CPodInfo.h"
#include "platform/CMessageBox.h"
#include "platform/CProfile.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/audio/CAlertSoundPlayer.h"
#include "runtime/core/audio/CAudioDevice.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/recorder/CInternalRecorder.h"
#include "runtime/core/recorder/CPlaybackIf.h"
#include "runtime/core/recorder/CRecallRecorderHost.h"
#include "runtime/core/recorder/CRecorderSettings.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/ui/CBuildRecorderFileDlg.h"
#include "runtime/ui/CRecordSelectDlg.h"

namespace {

constexpr const char* kProgramTitle = "KelvoNT";
constexpr int kSelect = CInternalRecorder::kSelect;
constexpr int kTelephone = CInternalRecorder::kTelephone;

// The operator message of a play-last result 1 to 4.
int PlayLastMessage(int result) {
    switch (result) {
        case 1:
            return OperatorMessageId::NoRecorder;
        case 2:
            return OperatorMessageId::AlreadyPlaying;
        case 3:
            return OperatorMessageId::NoRecordings;
        case 4:
            return OperatorMessageId::RecordingNoPlayback;
        default:
            // PlayLast shows no message for 0.
            return 0;
    }
}

// With E911 or administrative line logging the telephone recorder follows
// the calls, not the keys.
bool LineLogging() {
    // Without own position settings, line logging counts as off.
    const CPodInfo* own = ThePositionState().GetOwnPicInfo();
    return own != nullptr && (own->m_nE911LineLogging != 0 || own->m_nAdminLineLogging != 0);
}

// The call recording side of the telephone recall recorder: the own
// position's line logging and the telephone line controller's recording
// paths.
class CLineCallRecordings final : public CRecallRecorderHost {
public:
    bool IsCallRecordingOn() const override { return LineLogging(); }
    bool IsAnyLineOnline() const override {
        return ThePositionRuntime().Part<CPhoneLineManager>().Lines().CountLinesOnline() > 0;
    }
    std::string MakeCallRecordingPath() override {
        // The zeroed buffer ends the text wherever the writer stops short of the full 1024 bytes.
        // A result of 0 or less gives an empty string, whatever was written.
        std::array<char, 1024> path{};
        return ThePositionRuntime().Part<CPhoneLineManager>().CallRecords().MakeCallRecordingPath(path,
                                                                                                  nullptr) > 0
                   ? std::string(path.data())
                   : std::string();
    }
    std::string GetRecordingPath() const override {
        return std::string(ThePositionRuntime().Part<CPhoneLineManager>().CallRecords().GetRecordingPath());
    }
    bool IsRecordingOnServer() const override {
        return ThePositionRuntime().Part<CPhoneLineManager>().CallRecords().IsRecordingOnServer() != 0;
    }
    bool ServerHasLoggingDisk() const override {
        return ThePositionRuntime().Part<CPhoneLineManager>().CallRecords().ServerHasLoggingDisk();
    }
    void SwitchToLocalRecording() override {
        ThePositionRuntime().Part<CPhoneLineManager>().CallRecords().MakeLocalRecordingPath();
    }
};

}  // namespace

CFrameRecorder::CFrameRecorder(SParts parts)
    : m_device(std::move(parts.device)),
      m_commands(parts.commands),
      m_keepAlive(std::move(parts.keepAlive)),
      m_redrawPopups(std::move(parts.redrawPopups)),
      m_calls(std::make_unique<CLineCallRecordings>()),
      m_window(parts.window) {
    // The device must already be in m_device here, as the player is built on a reference to it.
    m_player = std::make_unique<CAlertSoundPlayer>(*m_device, *this, m_sender, &m_commands);
    m_playbackIf = std::make_unique<CPlaybackIf>(*this, m_sender);
}

void CFrameRecorder::SetDevice(std::unique_ptr<CAudioDevice> device) {
    // The device can be changed only while there is no recorder, because a recorder is built on a
    // reference to the present one.
    if (device == nullptr || m_recorder != nullptr) {
        return;
    }
    // Assigning the new device destroys the old one, so the player that was given the old one is
    // stopped and destroyed first, then made again on the new device.
    m_player->Stop();
    m_player.reset();
    m_device = std::move(device);
    m_player = std::make_unique<CAlertSoundPlayer>(*m_device, *this, m_sender, &m_commands);
}

CFrameRecorder::~CFrameRecorder() {
    m_player->Stop();
    DeleteRecorder();
}

bool CFrameRecorder::Create(bool selectOn, bool telephoneOn, bool demo) {
    // The old recorder goes first. A plain assignment would build the new one while the old still
    // had the device, and the windows would be left pointing to a destroyed recorder.
    DeleteRecorder();
    m_recorder = std::make_unique<CInternalRecorder>(
        selectOn, telephoneOn, demo, CRecorderSettings::Read(CProfile::ProgramProfile()),
        CInternalRecorder::SParts{*m_device, *this, &m_commands, m_sender, *m_calls,
                                  [window = m_window](const std::filesystem::path& path, uint64_t size) {
                                      return CBuildRecorderFileDlg::Build(path, size, window);
                                  }});
    // A recorder that failed stays in m_recorder; the return value is what tells the caller.
    return !m_recorder->Failed();
}

void CFrameRecorder::DeleteRecorder() {
    // The windows hold on to the recorder they were made with, so they are destroyed before it.
    m_dialogs[kSelect].reset();
    m_dialogs[kTelephone].reset();
    m_recorder.reset();
}

CRecordSelectDlg* CFrameRecorder::Dialog(int kind) const {
    // Null means an unknown kind or a window that has not been made; the callers then do nothing,
    // so updates for a closed window are dropped.
    return kind == kSelect || kind == kTelephone ? m_dialogs[static_cast<size_t>(kind)].get() : nullptr;
}

CRecordSelectDlg& CFrameRecorder::MakeDialog(int kind) {
    // Neither the kind nor the recorder is checked here: the caller must pass kSelect or
    // kTelephone and have made sure that m_recorder is set.
    std::unique_ptr<CRecordSelectDlg>& dialog = m_dialogs[static_cast<size_t>(kind)];
    if (!dialog) {
        // The telephone window carries the position's telephone recorder
        // label.
        const CPodInfo* own = ThePositionState().GetOwnPicInfo();
        dialog = std::make_unique<CRecordSelectDlg>(
            m_commands, kind, m_recorder->Recorder(kind), *m_recorder,
            kind == kTelephone && own != nullptr ? own->m_strTelRecorderLabel : std::string());
        if (m_window != nullptr) {
            // Centres the window over the main one. For a main window of 1000 x 800 at 0,0 the
            // centre is 499,399; a 400 x 300 dialog has its own centre at 199,149, so it moves to
            // 300,250.
            dialog->move(m_window->geometry().center() - dialog->rect().center());
        }
    }
    return *dialog;
}

void CFrameRecorder::ShowRecording(int kind) {
    if (CRecordSelectDlg* dialog = Dialog(kind)) {
        dialog->ShowRecording();
    }
}

void CFrameRecorder::ShowIdle(int kind) {
    if (CRecordSelectDlg* dialog = Dialog(kind)) {
        dialog->ShowIdle();
    }
}

void CFrameRecorder::EndPlayback(int kind) {
    if (CRecordSelectDlg* dialog = Dialog(kind)) {
        dialog->EndPlayback();
    }
}

int CFrameRecorder::PlayNewest(int kind) {
    // Makes the window if there is none yet. Without a recorder the answer is 3, which
    // PlayLastMessage maps to the no-recordings message.
    return m_recorder != nullptr ? MakeDialog(kind).PlayNewest() : 3;
}

void CFrameRecorder::ShowDialog(int kind) {
    if (m_recorder == nullptr) {
        return;
    }
    CRecordSelectDlg& dialog = MakeDialog(kind);
    dialog.show();
    dialog.raise();
}

void CFrameRecorder::HideDialog(int kind) {
    // The window goes once it asked to (the main frame's destroy command).
    if (CRecordSelectDlg* dialog = Dialog(kind)) {
        dialog->hide();
        // The window is destroyed at once, so the next show builds a new one, centred again.
        m_dialogs[static_cast<size_t>(kind)].reset();
    }
}

bool CFrameRecorder::IsUsable() const {
    // A demo recorder does not count as usable, yet its windows can still be opened and closed,
    // since those commands ask only whether a recorder exists.
    return m_recorder != nullptr && !m_recorder->IsDemo();
}

void CFrameRecorder::PlayAlertSound(int number) {
    m_player->Play(number);
}

void CFrameRecorder::StopAlertSound() {
    m_player->Stop();
}

bool CFrameRecorder::IsSoundPlaying() const {
    return m_player->IsPlaying();
}

void CFrameRecorder::OnRecorderCommand(uint32_t id, intptr_t param) {
    // Paired commands share a case, and the id then picks the recorder or the direction:
    // StopTelRecording, for example, becomes Record(kTelephone, false).
    switch (id) {
        case NotifyId::DisplaySelectRecorder:
        case NotifyId::DisplayTelRecorder:
            if (m_recorder == nullptr) {
                ShowOperatorMessage(OperatorMessageId::NoRecorder);
            } else {
                m_recorder->ShowRecorderDialog(id == NotifyId::DisplaySelectRecorder ? kSelect : kTelephone,
                                               true);
            }
            break;
        case NotifyId::DestroySelectRecorder:
        case NotifyId::DestroyTelRecorder:
            // Unlike the display commands, a destroy command without a recorder passes without a
            // message.
            if (m_recorder != nullptr) {
                m_recorder->HideRecorderDialog(id == NotifyId::DestroySelectRecorder ? kSelect : kTelephone);
                if (m_redrawPopups) {
                    m_redrawPopups();
                }
            }
            break;
        case NotifyId::RecordingComplete:
            // A completion may still be on its way when the recorder has been deleted or replaced
            // by a demo one; it is then dropped.
            if (IsUsable()) {
                m_recorder->OnInputBufferDone();
            }
            break;
        case NotifyId::PlaybackComplete:
            // Player and recorder share the device and this notification. The player is asked
            // first, and the recorder gets the buffer only when the player does not claim it. The
            // order also lets alert sounds finish when no recorder is usable.
            if (!m_player->OnPlaybackComplete(static_cast<int>(param)) && IsUsable()) {
                m_recorder->OnPlaybackBufferDone(static_cast<int>(param));
            }
            break;
        case NotifyId::StartSelectRecording:
        case NotifyId::StopSelectRecording:
            Record(kSelect, id == NotifyId::StartSelectRecording);
            break;
        case NotifyId::StartTelRecording:
        case NotifyId::StopTelRecording:
            Record(kTelephone, id == NotifyId::StartTelRecording);
            break;
        case NotifyId::PlayLastSelect:
            PlayLast(kSelect);
            break;
        case NotifyId::PlayLastTelephone:
            PlayLast(kTelephone);
            break;
        case NotifyId::StopCurrentPlayback:
            if (IsUsable()) {
                m_recorder->StopPlayback();
            }
            break;
        case NotifyId::RecordingPlaybackComplete:
            // The notification is not matched to a recorder here, so the play-last handlers of
            // both kinds are told.
            NotifyHandlers(FunctionTypeId::RecorderPlayLast, kSelect, 0, nullptr);
            NotifyHandlers(FunctionTypeId::RecorderPlayLast, kTelephone, 0, nullptr);
            break;
        default:
            break;
    }
}

void CFrameRecorder::Record(int kind, bool start) {
    // With line logging the telephone recorder follows the calls instead.
    if (!IsUsable() || (kind == kTelephone && LineLogging())) {
        return;
    }
    if (start) {
        m_recorder->StartRecording(kind);
    } else {
        m_recorder->StopRecording(kind);
    }
}

void CFrameRecorder::PlayLast(int kind) {
    // While an alert sound plays the request is dropped without a message or a notification.
    if (m_player->IsPlaying()) {
        return;
    }
    const int result = IsUsable() ? m_recorder->PlayLast(kind) : CInternalRecorder::kNoRecorder;
    // For 0 the handlers are not told yet; they hear of the end through RecordingPlaybackComplete.
    if (result == 0) {
        return;
    }
    if (const int message = PlayLastMessage(result); message != 0) {
        ShowOperatorMessage(message);
    }
    // No playback will follow, so the handlers are told right away. With result 3, for instance,
    // the operator first gets the no-recordings message and then the handlers are notified.
    NotifyHandlers(FunctionTypeId::RecorderPlayLast, kind, 0, nullptr);
}

bool CFrameRecorder::CanSwitchLoggingPlayback() const {
    // Switching needs both users of the output to be idle: the recorder's playback at state 0 and
    // no alert sound playing.
    return m_recorder != nullptr && m_recorder->PlaybackState() == 0 && !m_player->IsPlaying();
}

void CFrameRecorder::SetLoggingPlayback(bool on) {
    if (m_recorder != nullptr) {
        m_recorder->SetLoggingPlayback(on);
    }
}

bool CFrameRecorder::CanPlaySounds() const {
    return IsUsable() && m_recorder->IsFullDuplex();
}

bool CFrameRecorder::IsLoggingPlayback() const {
    return m_recorder != nullptr && m_recorder->IsLoggingPlayback();
}

int CFrameRecorder::PlaybackState() const {
    // Without a recorder this gives 0, the same value that CanSwitchLoggingPlayback takes as idle.
    return m_recorder != nullptr ? m_recorder->PlaybackState() : 0;
}

int CFrameRecorder::PlaybackKind() const {
    return m_recorder != nullptr ? m_recorder->PlaybackKind() : 0;
}

void CFrameRecorder::StopPlayback() {
    // The StopCurrentPlayback command asks for a usable recorder; this call reaches a demo
    // recorder too.
    if (m_recorder != nullptr) {
        m_recorder->StopPlayback();
    }
}

void CFrameRecorder::KeepAlive(std::chrono::milliseconds duration) {
    // The callback is optional, and calling an empty std::function would throw.
    if (m_keepAlive) {
        m_keepAlive(duration);
    }
}

void CFrameRecorder::ResumePlayback(int kind) {
    // No window is made for this: without one, or with one already at its end, there is nothing to
    // resume.
    if (CRecordSelectDlg* dialog = Dialog(kind); dialog != nullptr && !dialog->IsAtEnd()) {
        dialog->TogglePlay();
    }
}

void CFrameRecorder::SetSoundOutput(bool on) {
    if (m_recorder != nullptr) {
        m_recorder->SetSoundOutput(on);
    }
}

void CFrameRecorder::Beep() {
    QApplication::beep();
}

void CFrameRecorder::ShowMessage(std::string_view text) {
    CMessageBox::Show(text, kProgramTitle);
}
