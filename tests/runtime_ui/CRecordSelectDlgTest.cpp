/*
 * Checks the window that lists recordings and plays them back. The fixture writes an index and a
 * block file to a temporary folder and lets a CInternalRecorder open them, so the dialogs work on
 * a real recorder with an in-memory audio device and a guarded clock. The tests cover the order
 * and numbering of the list, the caption colours, and one playback from start to end.
 * CSelectDlgRoad receives both the notifications of the dialogs and the packets of the recorder.
 * MakeRecorder must run before MakeDialog, which takes its recorder from the fixture.
 */
#include "runtime/ui/CRecordSelectDlg.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "platform/CMessageBox.h"
#include "platform/CTime.h"
#include "runtime/core/audio/CMemoryAudioDevice.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/core/recorder/CInternalRecorder.h"
#include "runtime/core/recorder/CInternalRecorderHost.h"
#include "runtime/core/recorder/CRecallRecorder.h"
#include "runtime/core/recorder/CRecorderFileInfo.h"
#include "runtime/core/recorder/CRecordingInfo.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/support/CClockGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/ScriptedMessageBoxes.h"

namespace {

constexpr int64_t kSelectDlgEpoch = 1'700'000'000;

// What the dialogs post, and the packets the recorder sends.
class CSelectDlgRoad : public CNotificationHost, public CPacketSender {
public:
    // Each post is kept as "id:param", so one string comparison covers both values.
    std::vector<std::string> posts;
    void PostNotification(uint32_t id, intptr_t param) override {
        posts.push_back(std::to_string(id) + ":" + std::to_string(param));
    }
    // Reports 1 for each packet and keeps none, as no test here looks at them.
    int Send(const CCardPacket& /*packet*/, CKelvoThread* /*thread*/) override { return 1; }
};

// A select recorder whose index holds `count` recordings without audio,
// met in an order that is not their time order (recording k started k
// minutes after the epoch, keys shuffled).
class RecordSelectDlgTest : public testing::Test {
protected:
    // The two files have to be in place before the recorder is constructed, because it reads the
    // index then; the last check confirms that it found all the recordings.
    void MakeRecorder(int count) {
        CRecorderFileInfo index;
        for (int k = 1; k <= count; ++k) {
            auto recording = std::make_unique<CRecordingInfo>();
            // With 600 recordings, k = 1 gets key 38, k = 599 gets 564 and k = 600 gets 1. The
            // keys are distinct only while count is not a multiple of 37; with 37 itself they
            // would all be 1.
            recording->m_nKey = static_cast<int16_t>((k * 37) % count + 1);
            recording->m_tStart = static_cast<int32_t>(kSelectDlgEpoch + 60 * k);
            // Lengths run from 1 to 50 seconds; k = 600 gives 600 % 50 + 1 = 1, the "1 sec."
            // expected of the newest line.
            recording->m_nSeconds = k % 50 + 1;
            index.Add(std::move(recording));
        }
        // One above the highest key in use, so a recording made later does not take the key of a
        // stored one.
        index.m_nNextKey = static_cast<int16_t>(count + 1);
        ASSERT_TRUE(index.Save(dir.Path() / "SELREC.RCI"));
        ASSERT_TRUE(
            CRecallRecorder::CreateBlockFile(dir.Path() / "SELREC.REC", 60 * CRecallRecorder::kBlockBytes));
        CRecorderSettings settings;
        settings.minutes = 10;
        settings.folder = dir.Path();
        recorder = std::make_unique<CInternalRecorder>(
            true, false, false, settings, CInternalRecorder::SParts{device, host, &road, road, calls});
        ASSERT_EQ(recorder->Recorder(0)->Index().Recordings().size(), static_cast<size_t>(count));
    }
    // An empty caption leaves the choice of the text to the dialog, which goes by the telephone
    // argument.
    std::unique_ptr<CRecordSelectDlg> MakeDialog(int telephone, const std::string& caption = {}) {
        return std::make_unique<CRecordSelectDlg>(road, telephone, recorder->Recorder(0), *recorder, caption);
    }

    CTempDir dir;
    CClockGuard clock{1000, kSelectDlgEpoch};
    CMemoryAudioDevice device;
    CInternalRecorderHost host;
    CSelectDlgRoad road;
    CRecallRecorderHost calls;
    // Declared last and so destroyed first, while the device, the hosts and the road handed to it
    // still exist.
    std::unique_ptr<CInternalRecorder> recorder;
};

TEST_F(RecordSelectDlgTest, ListsTheNewestRecordingsNumberedDownToOne) {
    // More than the 540 lines the list holds, so the 60 oldest are left out while the total in the
    // label still says 600.
    MakeRecorder(600);
    auto dialog = MakeDialog(0);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("155"));
    EXPECT_EQ(Control<QLabel>(*dialog, "1093").text(), QStringLiteral("600"));
    EXPECT_EQ(Control<QLabel>(*dialog, "1101").text(), QStringLiteral("Select Talkback"));
    auto& list = Control<QComboBox>(*dialog, "1078");
    ASSERT_EQ(list.count(), 540);
    // The newest (started 600 minutes on) first, as 540; the 540th newest
    // (61 minutes on) last, as 1.
    const CTime newest(kSelectDlgEpoch + 600 * 60);
    EXPECT_EQ(list.itemText(0).toStdString(),
              QString::asprintf("540  %02d:%02d:%02d  %02d/%02d/%02d  %d sec.", newest.GetHour(),
                                newest.GetMinute(), newest.GetSecond(), newest.GetMonth(), newest.GetDay(),
                                newest.GetYear() % 100, 1)
                  .toStdString());
    EXPECT_TRUE(list.itemText(539).startsWith(QStringLiteral("1    ")));
    for (int i = 0; i < list.count(); ++i) {
        const CRecordingInfo* recording =
            recorder->Recorder(0)->FindRecording(static_cast<int16_t>(list.itemData(i).toInt()));
        ASSERT_NE(recording, nullptr);
        EXPECT_EQ(recording->m_tStart, kSelectDlgEpoch + 60 * (600 - i)) << i;
    }
    // The clock shows the chosen recording's start.
    EXPECT_EQ(Control<QLabel>(*dialog, "1089").text(),
              QString::asprintf("%02d:%02d:%02d", newest.GetHour(), newest.GetMinute(), newest.GetSecond()));
}

TEST_F(RecordSelectDlgTest, CaptionAndClockShowTheRecordersColourOnBlack) {
    MakeRecorder(3);
    struct SCase {
        int telephone;
        std::string caption;
        const char* shown;
        QRgb colour;
    };
    // The colour follows the telephone argument alone: the third case replaces the caption and
    // stays green.
    for (const SCase& c :
         {SCase{0, "", "Select Talkback", 0x00FFFF}, SCase{1, "", "Telephone Talkback", 0x00FF00},
          SCase{1, "Admin Lines", "Admin Lines", 0x00FF00}}) {
        auto dialog = MakeDialog(c.telephone, c.caption);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        for (const char* id : {"1101", "1089"}) {
            auto& label = Control<QLabel>(*dialog, id);
            // Drawn into a picture of the label's own size, so the colours are read from what is
            // painted and not from a style setting.
            QImage picture(label.size(), QImage::Format_RGB32);
            label.render(&picture);
            // A point next to the corner, taken as background.
            EXPECT_EQ(picture.pixel(1, 1) & 0xFFFFFF, 0U) << id;
            bool coloured = false;
            // One pixel in the exact colour is enough, and both loops stop there.
            for (int y = 0; y < picture.height() && !coloured; ++y) {
                for (int x = 0; x < picture.width() && !coloured; ++x) {
                    coloured = (picture.pixel(x, y) & 0xFFFFFF) == c.colour;
                }
            }
            EXPECT_TRUE(coloured) << c.shown << " " << id;
        }
        EXPECT_EQ(Control<QLabel>(*dialog, "1101").text().toStdString(), c.shown);
    }
}

TEST_F(RecordSelectDlgTest, PlaysTheNewestAndEveryCloseAsksTheFrameToTakeItAway) {
    MakeRecorder(1);
    // One recording of 30 seconds with its audio, the newest.
    clock.AdvanceTime(3600);
    recorder->StartRecording(0);
    // Three buffers, 10000 ticks apart, make up the 30 seconds.
    for (int i = 0; i < 3; ++i) {
        device.DeliverInput(CRecallRecorder::kInputBytes / 2);
        clock.AdvanceTicks(10000);
        recorder->OnInputBufferDone();
    }
    recorder->StopRecording(0);
    auto dialog = MakeDialog(0);
    auto& list = Control<QComboBox>(*dialog, "1078");
    ASSERT_EQ(list.count(), 2);
    const int seconds =
        recorder->Recorder(0)->FindRecording(static_cast<int16_t>(list.itemData(0).toInt()))->m_nSeconds;
    ASSERT_GE(seconds, 30);

    // The 0 goes with a playback that did start, as the next lines show; from TogglePlay further
    // down, 0 is the answer when the recorder is busy.
    EXPECT_EQ(dialog->PlayNewest(), 0);
    EXPECT_TRUE(dialog->IsPlaying());
    EXPECT_EQ(recorder->PlaybackState(), CInternalRecorder::kPlaying);
    EXPECT_EQ(Control<QPushButton>(*dialog, "1005").text(), QStringLiteral("Stop"));
    EXPECT_FALSE(list.isEnabled());
    // Five ticks more than the recording has seconds: the position must stop at its length and not
    // run on.
    for (int i = 0; i < seconds + 5; ++i) {
        dialog->OnTimerTick();
    }
    EXPECT_EQ(dialog->Position(), seconds);
    EXPECT_EQ(Control<QSlider>(*dialog, "1074").value(), seconds);
    EXPECT_TRUE(dialog->IsAtEnd());

    // A second window finds the recorder busy.
    auto messages = MakeScriptedMessageBoxHost();
    // The answer is queued before the click that raises the box. The last line of the test checks
    // that it was used up.
    messages->SetNextAnswer(IDOK);
    CMessageBox::Scope scope(messages);
    auto other = MakeDialog(0);
    EXPECT_EQ(other->TogglePlay(), 0);
    ASSERT_EQ(messages->Asked().size(), 1U);
    EXPECT_EQ(messages->Asked()[0].text, "The recorder is busy");

    // Stop ends the playback; the slider then starts the next one where it
    // stands, and at its end from the start.
    EXPECT_EQ(dialog->TogglePlay(), 1);
    EXPECT_EQ(recorder->PlaybackState(), CInternalRecorder::kNotPlaying);
    EXPECT_EQ(Control<QPushButton>(*dialog, "1005").text(), QStringLiteral("Play"));
    Control<QSlider>(*dialog, "1074").setValue(seconds);
    EXPECT_EQ(dialog->TogglePlay(), 1);
    EXPECT_EQ(dialog->Position(), 0);
    // Ends the playback just started, so the closes below begin with an idle recorder.
    dialog->TogglePlay();

    // OK, Escape and the window's close each post the destroy command.
    road.posts.clear();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    // Each way of closing hides the window, so it is shown again before the next one. Three closes
    // must give exactly three posts.
    dialog->show();
    dialog->close();
    dialog->show();
    QTest::mouseClick(&Control<QPushButton>(*dialog, "1"), Qt::LeftButton);
    EXPECT_EQ(road.posts,
              std::vector<std::string>(3, std::to_string(NotifyId::DestroySelectRecorder) + ":0"));
    EXPECT_EQ(messages->PendingAnswers(), 0U);
}

}  // namespace
