#pragma once

#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "model/cards/CPicInfo.h"
#include "model/cards/CTrcInfo.h"
#include "platform/CMessageBox.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/dialogs/CDiagDialogServices.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/support/CCallLog.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/CardTableTestUtil.h"
#include "tests/support/HexText.h"

// Every packet the dialogs send, as hex text. A card that answers the
// moment a packet goes out is `AnswerWith`: the answer comes before the send
// returns, as it can when the dialog's thread loses the processor.
class CDialogPackets : public CPacketSender {
public:
    int Send(const CCardPacket& packet, CKelvoThread*) override {
        m_sent.push_back(HexText(packet.Bytes()));
        if (m_answer) {
            m_answer(packet);
        }
        return 1;
    }
    std::vector<std::string> Take() { return std::exchange(m_sent, {}); }
    size_t Pending() const { return m_sent.size(); }
    void AnswerWith(std::function<void(const CCardPacket&)> answer) { m_answer = std::move(answer); }

private:
    std::vector<std::string> m_sent;
    std::function<void(const CCardPacket&)> m_answer;
};

// The background diagnostics as the dialogs ask them: "suspend", "resume",
// "broadcast", "msg:<id>:<wParam>", "stopbus", "window", "nowindow",
// "send:<address>", "resetsend".
class CRecordingDiagAccess : public CBkGndDiagAccess, public CCallLog {
public:
    void SuspendSupervision() override { Record("suspend"); }
    void ResumeSupervision() override { Record("resume"); }
    void RequestSettingsBroadcast() override { Record("broadcast"); }
    bool PostThreadMessage(uint32_t message, uintptr_t wParam, intptr_t) override {
        Record("msg:" + std::to_string(message) + ":" + std::to_string(wParam));
        return true;
    }
    void StopAudioBusTest() override { Record("stopbus"); }
    void SetExchangeWindow(QObject* window) override { Record(window != nullptr ? "window" : "nowindow"); }
    void StartFileSend(const std::filesystem::path&, uint16_t destination, QObject*) override {
        Record("send:" + std::to_string(destination));
    }
    void ResetFileSend() override { Record("resetsend"); }
};

// The program's operator dialogs and actions, recorded: "info", "settime",
// "range", "choice", "statistics", "encoders", "ring", "progress:<text>",
// "restart", "txreset".
class CRecordingDiagHost : public CDiagDialogHost, public CCallLog {
public:
    void ShowPositionInfo(QWidget*) override { Record("info"); }
    void ShowSetDateTime(QWidget*) override { Record("settime"); }
    int ShowDateRange(QWidget*, CTime& start, CTime& stop) override {
        Record("range");
        start = m_rangeStart;
        stop = m_rangeStop;
        return m_rangeAnswer;
    }
    int ShowChoice(QWidget*) override {
        Record("choice");
        if (m_duringChoice) {
            m_duringChoice();
        }
        return m_choice;
    }
    void ShowStatistics(QWidget*) override { Record("statistics"); }
    void ShowEncoderHistory(QWidget*) override { Record("encoders"); }
    void ShowRingTest(QWidget*) override { Record("ring"); }
    void ShowProgressBox(QWidget*, std::string_view text) override {
        Record("progress:" + std::string(text));
    }
    void RestartInitialisation() override { Record("restart"); }
    void TransmitCountReset() override { Record("txreset"); }

    int m_choice = kChoiceCancel;
    std::function<void()> m_duringChoice;
    int m_rangeAnswer = IDCANCEL;
    CTime m_rangeStart;
    CTime m_rangeStop;
};

// Where the dialogs post the main window's commands: "<id>".
class CRecordingCommands : public CNotificationHost, public CCallLog {
public:
    void PostNotification(uint32_t id, intptr_t) override { Record(std::to_string(id)); }
};

// The questions a test expects, in order: a message box or dialog answered
// at once, or a dialog run for real and driven once it shows. Any other
// question fails the test and is answered as Escape would.
class CDialogScript final : public CMessageBoxHost {
public:
    CDialogScript& Answer(int dialogId, int answer) {
        m_steps.push_back({dialogId, answer, {}});
        return *this;
    }
    CDialogScript& Box(int answer) { return Answer(0, answer); }
    CDialogScript& Drive(int dialogId, std::function<void(QWidget&)> drive) {
        m_steps.push_back({dialogId, 0, std::move(drive)});
        return *this;
    }

    int Ask(const CMessageRequest& request, const std::function<int()>& run) override {
        m_asked.push_back(request);
        if (m_steps.empty()) {
            ADD_FAILURE() << "unexpected question " << request.dialogId << ": " << request.text;
            return CMessageBox::CarefulAnswer(request.buttons);
        }
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        EXPECT_EQ(step.dialogId, request.dialogId) << request.text;
        if (!step.drive) {
            return step.answer;
        }
        QTimer::singleShot(0, [drive = std::move(step.drive)] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr) {
                ADD_FAILURE() << "no modal dialog shown";
                return;
            }
            drive(*dialog);
        });
        return run();
    }

    // The texts of the message boxes asked, in order.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const CMessageRequest& request : m_asked) {
            if (request.dialogId == 0) {
                texts.push_back(request.text);
            }
        }
        return texts;
    }
    size_t Pending() const { return m_steps.size(); }
    // Forgets the steps no question took.
    void DropPending() { m_steps.clear(); }

private:
    struct Step {
        int dialogId;
        int answer;
        std::function<void(QWidget&)> drive;
    };
    std::deque<Step> m_steps;
    std::vector<CMessageRequest> m_asked;
};

inline void Click(QWidget& dialog, const char* id) {
    Control<QPushButton>(dialog, id).click();
}

// Types the digits on the password pad, then presses OK.
inline std::function<void(QWidget&)> TypePassword(std::string digits) {
    static constexpr const char* kDigitIds[] = {"1016", "1005", "1008", "1009", "1010",
                                                "1011", "1012", "1013", "1014", "1015"};
    return [digits = std::move(digits)](QWidget& pad) {
        for (char digit : digits) {
            Click(pad, kDigitIds[digit - '0']);
        }
        Click(pad, "1");
    };
}

// A position with own address 0x15, the TRC "CH1 DISPATCH" at 0x23 (cage 2,
// slot 3) and its own PIC "POS 1" at 0x15, an error log of its own, a root
// folder of its own, and the dialogs' collaborators recorded.
class DiagDialogFixture : public ::testing::Test {
protected:
    static constexpr uint16_t kOwnAddress = 0x15;
    static constexpr uint16_t kTrc = 0x23;

    DiagDialogFixture() : m_root(m_temp.Path()) {
        std::filesystem::create_directories(m_temp / "groups");
        std::filesystem::create_directories(m_temp / "program" / "errhelp");
        m_guard.SetPacketSender(&m_packets);
        AddCardDefinition<CTrcInfo>("CH1 DISPATCH", 2, 3);
        AddCardDefinition<CPicInfo>("POS 1", 1, 5);
        TheCardTable().BuildCardTable(&TheCardTable());
        State().SetOwnAddress(kOwnAddress);
        State().SetState(PS_RUNNING);
        m_services.errorLog = &m_log;
        m_services.diagnostics = &m_diag;
        m_services.host = &m_host;
        m_services.commands = &m_commands;
    }

    ~DiagDialogFixture() override { ThePositionRuntime().LocalCicInfo().SetCam(0); }

    static CPositionState& State() { return ThePositionState(); }
    // The nine diagnostic settings, as 32-bit values.
    static void SetSettings(std::initializer_list<int32_t> values) {
        std::array<uint8_t, CPositionState::kDiagSettingsSize> settings{};
        size_t i = 0;
        for (int32_t v : values) {
            std::memcpy(settings.data() + 4 * i++, &v, 4);
        }
        State().SetDiagSettings(settings);
    }
    static std::vector<int> Settings() {
        const auto bytes = State().GetDiagSettings();
        std::vector<int> values;
        for (size_t i = 0; i < bytes.size(); i += 4) {
            int32_t v = 0;
            std::memcpy(&v, bytes.data() + i, 4);
            values.push_back(v);
        }
        return values;
    }
    static CCardDef& Card(uint16_t index) { return *TheCardTable().GetCard(index); }

    CTempDir m_temp;
    CRootFolderGuard m_root;
    CPositionRuntimeGuard m_guard;
    CDialogPackets m_packets;
    CErrorLog m_log;
    CRecordingDiagAccess m_diag;
    CRecordingDiagHost m_host;
    CRecordingCommands m_commands;
    CDiagDialogServices m_services;

    std::shared_ptr<CDialogScript> m_scriptHost = std::make_shared<CDialogScript>();
    CDialogScript& m_script = *m_scriptHost;

private:
    CMessageBox::Scope m_scope{m_scriptHost};
};
