#include "runtime/ui/CFrameRecorder.h"

#include <QApplication>

#include "model/FunctionTypeIds.h"
#include "model/NotificationIds.h"
#include "model/OperatorMessageIds.h"
#include "platform/CMessageBox.h"
#include "runtime/core/app/CKeyHandlerHost.h"
#include "runtime/core/audio/CAlertSoundPlayer.h"
#include "runtime/core/audio/CAudioDevice.h"
#include "runtime/keys/core/OperatorMessages.h"

namespace {

constexpr const char* kProgramTitle = "KelvoNT";
constexpr int kSelect = 0;
constexpr int kTelephone = 1;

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
            return 0;
    }
}

}  // namespace

CFrameRecorder::CFrameRecorder(std::unique_ptr<CAudioDevice> device, CNotificationHost& commands,
                               std::function<void(std::chrono::milliseconds)> keepAlive)
    : m_device(std::move(device)), m_keepAlive(std::move(keepAlive)) {
    m_player = std::make_unique<CAlertSoundPlayer>(*m_device, *this, m_sender, &commands);
}

CFrameRecorder::~CFrameRecorder() {
    m_player->Stop();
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

void CFrameRecorder::OnCommand(uint32_t id, intptr_t param) {
    switch (id) {
        case NotifyId::DisplaySelectRecorder:
        case NotifyId::DisplayTelRecorder:
            ShowOperatorMessage(OperatorMessageId::NoRecorder);
            break;
        case NotifyId::PlaybackComplete:
            m_player->OnPlaybackComplete(static_cast<int>(param));
            break;
        case NotifyId::PlayLastSelect:
            PlayLast(kSelect);
            break;
        case NotifyId::PlayLastTelephone:
            PlayLast(kTelephone);
            break;
        case NotifyId::RecordingPlaybackComplete:
            NotifyHandlers(FunctionTypeId::RecorderPlayLast, kSelect, 0, nullptr);
            NotifyHandlers(FunctionTypeId::RecorderPlayLast, kTelephone, 0, nullptr);
            break;
        default:
            // The rest needs a recorder.
            break;
    }
}

void CFrameRecorder::PlayLast(int kind) {
    if (m_player->IsPlaying()) {
        return;
    }
    const int result = 1;
    if (const int message = PlayLastMessage(result); message != 0) {
        ShowOperatorMessage(message);
    }
    NotifyHandlers(FunctionTypeId::RecorderPlayLast, kind, 0, nullptr);
}

void CFrameRecorder::KeepAlive(std::chrono::milliseconds duration) {
    if (m_keepAlive) {
        m_keepAlive(duration);
    }
}

void CFrameRecorder::Beep() {
    QApplication::beep();
}

void CFrameRecorder::ShowMessage(std::string_view text) {
    CMessageBox::Show(text, kProgramTitle);
}
