/*
 * Drives the position volume store and the keys built on it, and compares what leaves them:
 * command packets, message codes, key notifications and the bytes of two settings files. The
 * fixture builds a small card table over a temporary root folder; NewStore loads a store and
 * installs it globally for the keys. Tests feed key events or call a handler directly, then drain
 * the packets, so each check sees only what came since the last drain. Calling NewStore again
 * stands for a restart, which only saved data survives.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/functions/CPosIcSelect.h"
#include "model/functions/CPosVolControl.h"
#include "platform/FileSystem.h"
#include "runtime/keys/audio/CIntercomHost.h"
#include "runtime/keys/audio/CPosAllMuteHndlr.h"
#include "runtime/keys/audio/CPosVolControlHndlr.h"
#include "runtime/keys/audio/CPosVolMacroHndlr.h"
#include "runtime/keys/audio/CPosVolStore.h"
#include "tests/runtime_keys_audio/CAudioKeyTest.h"
#include "tests/support/CLogCapture.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace {

constexpr uint16_t kTypePosIcSelect = 113;
constexpr uint16_t kTypePosVolControl = 114;
constexpr uint16_t kTypePosVolMacro = 115;
constexpr uint16_t kTypePosAllMute = 116;

// "CPosVolData" with its new-class tag, schema 1 and name length.
const Bytes kClassRecord = {0xFF, 0xFF, 0x01, 0x00, 0x0B, 0x00, 'C', 'P', 'o',
                            's',  'V',  'o',  'l',  'D',  'a',  't', 'a'};

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

Bytes ReadBytes(const std::filesystem::path& path) {
    Bytes bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return bytes;
}

// Creates the folder first, since the fixture itself makes only the group folder. The function has
// to return void for ASSERT_TRUE to compile, and a failure leaves this helper, not the calling
// test.
void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(SaveFileAtomically(path, bytes));
}

// A dialog that records where it was shown.
class CFakeIntercomDialog : public CIntercomDialogWindow {
public:
    explicit CFakeIntercomDialog(std::vector<std::string>& log) : m_log(log) {}
    int ScreenWidth() const override { return 1280; }
    int ScreenHeight() const override { return 1024; }
    void ShowAt(int x, int y) override { m_log.push_back(std::to_string(x) + "," + std::to_string(y)); }
    void Hide() override { m_log.emplace_back("hide"); }

private:
    std::vector<std::string>& m_log;
};

// The constructor installs this object globally and the destructor removes it. A copy would clear
// the installed pointer when it is destroyed, so copying is ruled out.
class CFakeIntercomHost : public CIntercomHost {
public:
    CFakeIntercomHost() { InstallIntercomHost(this); }
    ~CFakeIntercomHost() override { InstallIntercomHost(nullptr); }
    CFakeIntercomHost(const CFakeIntercomHost&) = delete;
    CFakeIntercomHost& operator=(const CFakeIntercomHost&) = delete;
    std::unique_ptr<CIntercomDialogWindow> CreateIntercomDialog(CPosVolStore&) override {
        return std::make_unique<CFakeIntercomDialog>(m_dialogLog);
    }
    void ShowScreen(const std::string& name) override { m_shown.push_back(name); }
    bool IsScreenOnTop(std::string_view name) const override { return name == m_onTop; }
    std::vector<std::string> m_dialogLog;
    std::vector<std::string> m_shown;
    std::string m_onTop;
};

// The own position "Console" (0x34, audio slot 1 = 0x41) and two others:
// "North" (0x22, slot 0x12) and "South" (0x25, slot 0x15), a TRC "Fire".
class PositionVolumeTest : public CAudioKeyTest {
protected:
    PositionVolumeTest() {
        AddCard<CPicInfo>("Console", 3, 4);
        AddCard<CPicInfo>("North", 2, 2);
        AddCard<CPicInfo>("South", 2, 5);
        AddCard<CTrcInfo>("Fire", 4, 5);
        Build();
        // The second slot is the one the commands carry, so North shows up in them as 18 (0x12)
        // and South as 21 (0x15).
        Card(0x34)->SetAudioSlots(0x40, 0x41, 0, 0);
        Card(0x22)->SetAudioSlots(0x11, 0x12, 0, 0);
        Card(0x25)->SetAudioSlots(0x14, 0x15, 0, 0);
        m_frame.m_groupFolder = m_root / "GROUPS" / "MAIN";
        std::filesystem::create_directories(m_frame.m_groupFolder);
    }
    // Runs before the members are destroyed, so the global pointer is cleared before m_store frees
    // the store behind it.
    ~PositionVolumeTest() override { InstallPosVolStore(nullptr); }

    // A loaded store, installed for the keys.
    CPosVolStore& NewStore() {
        // The installed pointer is cleared first, because the assignment below destroys the
        // previous store. References from an earlier call dangle after that, so a test has to go
        // on with the new one.
        InstallPosVolStore(nullptr);
        m_store = std::make_unique<CPosVolStore>();
        m_store->Load();
        InstallPosVolStore(m_store.get());
        return *m_store;
    }
    CTestKey VolumeKey(const std::string& name, int speaker, double minimum, double maximum) {
        return MakeKey<CPosVolControl>(
            kTypePosVolControl,
            [&](CPosVolControl& d) {
                d.m_strPositionName = name;
                d.m_nDefaultSpeaker = speaker;
                d.m_dMinimumVolume = minimum;
                d.m_dMaximumVolume = maximum;
            },
            3);
    }
    // "81:slot:level" and "83:slot:code" of the commands sent since the last
    // call, each checked for its header.
    std::vector<std::string> Commands() {
        // Byte 4 is the command, byte 7 the audio slot and byte 8 the value, so North set to level
        // 5 shows as "81:18:5". The packets are taken, so a second call straight away returns an
        // empty list.
        std::vector<std::string> shown;
        for (const Bytes& p : TakePackets()) {
            EXPECT_EQ((Bytes{p[0], p[1], p[2], p[3], p[5], p[6]}),
                      (Bytes{0x00, 0x34, 0x00, 0x34, 0x08, 0x02}));
            shown.push_back(std::to_string(p[4]) + ":" + std::to_string(p[7]) + ":" + std::to_string(p[8]));
        }
        return shown;
    }
    std::filesystem::path PosVolFile() const { return m_root / "PROGRAM" / "PosVol.set"; }
    std::filesystem::path MacroFile() const { return m_frame.m_groupFolder / "PosVMac.set"; }

    // The order of these members matters: the path needs the temporary folder and the guard needs
    // the path. Destruction runs backwards, so the store goes before the host, whose log a dialog
    // refers to.
    CTempDir m_temp;
    std::filesystem::path m_root = m_temp.Path();
    CRootFolderGuard m_rootGuard{m_root};
    CFakeIntercomHost m_host;
    std::unique_ptr<CPosVolStore> m_store;
};

TEST_F(PositionVolumeTest, TheStoreHoldsEveryPositionAndSendsLevelAndSpeaker) {
    CPosVolStore& store = NewStore();
    std::vector<uint16_t> keys;
    for (const auto& [index, data] : store.Positions()) {
        keys.push_back(index);
        EXPECT_EQ(data->m_wLevel, 0);
    }
    EXPECT_EQ(keys, (std::vector<uint16_t>{0x22, 0x25, 0x34}));
    EXPECT_EQ(store.Macro().size(), 3U);

    // A speaker change sends the speaker, here as code 19, and then the position's current level,
    // which is still 0.
    store.SetPositionSpeaker("North", 3);
    store.SetPositionVolume("South", 9, 1);
    // The last argument decides whether the level is recorded: 9 with a 1 is kept, 4 with a 0 is
    // only sent, so the store still answers 9.
    store.SetPositionVolume("South", 4, 0);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"83:18:19", "81:18:0", "81:21:9", "81:21:4"}));
    EXPECT_EQ(store.GetPositionLevel("South"), 9);
    EXPECT_EQ(store.Positions().at(0x22)->m_wSpeaker, 3);

    // The own position, a card that is not a position and an unknown name.
    store.SetPositionVolume("Console", 5, 1);
    store.SetPositionSpeaker("Console", 2);
    store.SetPositionVolume("Fire", 5, 1);
    store.SetPositionVolume("Nowhere", 5, 1);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(store.GetPositionLevel("Console"), 0);
}

TEST_F(PositionVolumeTest, PosVolSetHasItsFileLayoutAndLivesInTheProgramFolder) {
    // Only "North" is a position of this card table.
    TheCardTable().Clear();
    AddCard<CPicInfo>("North", 2, 2);
    Build();
    const auto cwd = std::filesystem::current_path();
    CPosVolStore store;
    store.Load();
    store.SetPositionVolume("North", 5, 1);
    ASSERT_TRUE(store.SavePosVol());
    // Little-endian, in this order: a 32-bit 1, the 32-bit all-muted flag and a 16-bit count, then
    // for each position its 16-bit index, the class record, a 32-bit 1, the 16-bit level and the
    // 16-bit speaker. The first level is therefore at 8 + 2 + 2 + 17 + 4 = byte 33, an offset
    // other tests use too.
    const Bytes expected = Concat({{0x01, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x00, 0x22, 0x00},
                                   kClassRecord,
                                   {0x01, 0, 0, 0, 0x05, 0x00, 0x00, 0x00}});
    EXPECT_EQ(ReadBytes(PosVolFile()), expected);
    EXPECT_FALSE(std::filesystem::exists(cwd / "PosVol.set"));

    CPosVolStore again;
    again.Load();
    EXPECT_EQ(again.GetPositionLevel("North"), 5);
}

TEST_F(PositionVolumeTest, ADamagedFileLoadsNothingOfIt) {
    CLogCapture refusals;
    // Two entries: North at 7 on Aux 2, South (a later record of the same
    // class, 0x8001) at 3, all muted; then the macro map alone.
    const Bytes entries = Concat({{0x02, 0x00, 0x22, 0x00},
                                  kClassRecord,
                                  {0x01, 0, 0, 0, 0x07, 0x00, 0x02, 0x00, 0x25, 0x00, 0x01, 0x80},
                                  {0x01, 0, 0, 0, 0x03, 0x00, 0x00, 0x00}});
    // The macro file has the same entries without the 8 bytes in front, so one image serves both
    // files.
    const Bytes good = Concat({{0x01, 0, 0, 0, 0x01, 0, 0, 0}, entries});
    WriteBytes(PosVolFile(), good);
    WriteBytes(MacroFile(), entries);
    {
        CPosVolStore& store = NewStore();
        EXPECT_EQ(store.IsAllMuted(), 1);
        EXPECT_EQ(store.GetPositionLevel("North"), 7);
        EXPECT_EQ(store.Positions().at(0x22)->m_wSpeaker, 2);
        EXPECT_EQ(store.GetPositionLevel("South"), 3);
        EXPECT_EQ(store.Macro().at(0x25)->m_wLevel, 3);
    }
    Bytes badClass = good;
    badClass[20] = 'X';  // "CPosVXlData": a class nobody knows
    Bytes badIndex = good;
    badIndex[good.size() - 10] = 0x05;  // 0x8005: no such class in the archive
    Bytes badLevel = good;
    badLevel[33] = 16;  // North's level: no slider gives it
    Bytes badSpeaker = good;
    badSpeaker[good.size() - 2] = 11;  // South's speaker
    std::vector<Bytes> damaged = {badClass, badIndex, badLevel, badSpeaker};
    // Adds every proper prefix of the 49 bytes, from the empty file up to 48 bytes.
    for (size_t n = 0; n < good.size(); ++n) {
        damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    }
    for (const Bytes& file : damaged) {
        WriteBytes(PosVolFile(), file);
        // Drops the 8 bytes that the macro file does not have. For a shorter prefix the min stops
        // at its end, which gives an empty macro file.
        WriteBytes(MacroFile(),
                   Bytes(file.begin() + std::min<std::ptrdiff_t>(8, std::ssize(file)), file.end()));
        CPosVolStore& store = NewStore();
        // The flag itself is intact in a file damaged only further on, yet it must not be taken
        // over: a file counts whole or not at all.
        EXPECT_EQ(store.IsAllMuted(), 0) << file.size() << " bytes";
        ASSERT_EQ(store.Positions().size(), 3U);
        ASSERT_EQ(store.Macro().size(), 3U);
        for (const auto& map : {&store.Positions(), &store.Macro()}) {
            for (const auto& [index, data] : *map) {
                EXPECT_EQ(data->m_wLevel, 0) << file.size() << " bytes, position " << index;
            }
        }
    }
}

TEST_F(PositionVolumeTest, ASliderSetsLevelsWithinItsRangeAndARefreshPlacesIt) {
    CPosVolStore& store = NewStore();
    CTestKey key = VolumeKey("North", 2, 20, 80);
    auto* handler = key.Handler<CPosVolControlHndlr>();
    ASSERT_NE(handler, nullptr);
    struct Case {
        int position, level;
    };
    // The slider position is fitted into 20..80 % and the level is that share of 15: position 0 is
    // 20 % and gives 3, position 50 is 50 % and 7.5 becomes 8, position 100 is 80 % and gives 12.
    for (const Case c : {Case{0, 3}, Case{50, 8}, Case{100, 12}}) {
        EXPECT_EQ(handler->LevelOfPosition(c.position), c.level) << c.position;
    }
    // This is not the inverse of the mapping above: position 100 sends level 12, but level 12
    // places a slider at 68.
    EXPECT_EQ(handler->PositionOfLevel(12), 68);
    TakePackets();

    m_clock.AdvanceTicks(500);  // the key was made now: its first level goes 100 ms on
    // Event 1 is the press, 3 a drag and 0 the release. The press sends level 3, the drag 50 ms
    // later falls within the 100 ms and sends nothing, and the next one, at 110 ms, sends 12.
    key.Event(1, 0);
    m_clock.AdvanceTicks(50);
    key.Event(3, 50);  // held back
    m_clock.AdvanceTicks(60);
    key.Event(3, 100);
    // The release sends its level even though the drag has just sent the same one, hence the
    // second 12 in the list.
    key.Event(0, 100);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"81:18:3", "81:18:12", "81:18:12"}));
    EXPECT_EQ(store.GetPositionLevel("North"), 12);
    EXPECT_EQ(m_notifications.Calls().back(), "H114:1,34+src");
    EXPECT_EQ(ReadBytes(PosVolFile()).at(33), 12);  // North's level

    // Another key of the same position follows; one of another position not.
    CTestKey same = VolumeKey("North", 2, 20, 80);
    CTestKey other = VolumeKey("South", 1, 0, 100);
    TakePackets();
    same.Handler<CPosVolControlHndlr>()->OnNotify(kTypePosVolControl, 1, 0x22, handler);
    other.Handler<CPosVolControlHndlr>()->OnNotify(kTypePosVolControl, 1, 0x22, handler);
    EXPECT_EQ(same.view->GetState(), 68);
    EXPECT_EQ(other.view->GetState(), 0);
    EXPECT_TRUE(Commands().empty());
    // A refresh places the slider and sends speaker and level again.
    same.view->SetState(0, nullptr, 0);
    same.Handler<CPosVolControlHndlr>()->OnNotify(kTypePosVolControl, 0, 0, nullptr);
    EXPECT_EQ(same.view->GetState(), 68);
    // Setting the speaker brings a level command of its own, and the refresh then sends the level
    // once more, so 12 appears twice.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"83:18:20", "81:18:12", "81:18:12"}));
}

TEST_F(PositionVolumeTest, AVolumeKeyRefusesItsOwnPositionAndMutedPositions) {
    CPosVolStore& store = NewStore();
    CTestKey own = VolumeKey("Console", 0, 0, 100);
    CTestKey unknown = VolumeKey("Nowhere", 0, 0, 100);
    CTestKey north = VolumeKey("North", 0, 0, 100);
    TakePackets();
    EXPECT_EQ(own.Event(1, 50), 0);
    EXPECT_EQ(unknown.Event(1, 50), 0);
    EXPECT_EQ(unknown.Handler<CKeyPressHndlr>()->OnKey(unknown.view, 1, nullptr, 50), 0);
    store.MuteAllPositions();
    TakePackets();
    EXPECT_EQ(north.Event(1, 50), 0);
    EXPECT_EQ(north.Event(3, 60), 0);  // a drag is refused without a message
    // Five refused calls leave just two messages. Drags arrive in quick succession, so a message
    // for each refused one would pile up.
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{1200, 1201}));
    EXPECT_TRUE(Commands().empty());
}

TEST_F(PositionVolumeTest, PositionAllMuteSilencesTheOthersAndComesBackAfterARestart) {
    CPosVolStore& store = NewStore();
    store.SetPositionVolume("North", 6, 1);
    store.SetPositionVolume("South", 9, 1);
    CTestKey key = MakeKey(kTypePosAllMute);
    ASSERT_NE(key.Handler<CPosAllMuteHndlr>(), nullptr);
    TakePackets();
    // The commands carry 0, but the recorded levels 6 and 9 stay and are saved with the mute;
    // otherwise the release after the restart could not send them again.
    key.Event(1);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"81:18:0", "81:21:0"}));
    EXPECT_EQ(m_notifications.Calls().back(), "H116:1,0+src");

    // Restarted: the refresh latches the key and silences them again.
    CPosVolStore& restarted = NewStore();
    EXPECT_EQ(restarted.IsAllMuted(), 1);
    CTestKey after = MakeKey(kTypePosAllMute);
    after.Handler<CPosAllMuteHndlr>()->OnNotify(kTypePosAllMute, 0, 0, nullptr);
    EXPECT_EQ(after.view->GetState(), 1);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"81:18:0", "81:21:0"}));
    after.Event(0);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"81:18:6", "81:21:9"}));
    EXPECT_EQ(restarted.GetPositionLevel("South"), 9);

    // Another key follows a press.
    CTestKey other = MakeKey(kTypePosAllMute);
    // Latched by hand so that a change is visible. The 1 in the notification is not the key's new
    // state: the key ends at 0 because the mute is over.
    other.view->SetState(1, nullptr, 0);
    other.Handler<CPosAllMuteHndlr>()->OnNotify(kTypePosAllMute, 1, 0, after.Handler<CPosAllMuteHndlr>());
    EXPECT_EQ(other.view->GetState(), 0);
}

TEST_F(PositionVolumeTest, PosVolSetIsWrittenOnlyWhenSomethingChanged) {
    NewStore();
    CTestKey pressed = MakeKey(kTypePosAllMute);
    pressed.Event(1);
    ASSERT_TRUE(std::filesystem::exists(PosVolFile()));

    // Restarted muted: every key's refresh repeats the loaded state, and
    // the file is left alone.
    CPosVolStore& store = NewStore();
    std::filesystem::remove(PosVolFile());
    CTestKey first = MakeKey(kTypePosAllMute);
    CTestKey second = MakeKey(kTypePosAllMute);
    for (CTestKey* key : {&first, &second}) {
        key->Handler<CPosAllMuteHndlr>()->OnNotify(kTypePosAllMute, 0, 0, nullptr);
        EXPECT_EQ(key->view->GetState(), 1);
    }
    store.MuteAllPositions();
    EXPECT_FALSE(std::filesystem::exists(PosVolFile()));

    // A level recorded since is saved with the next mute, changed or not.
    store.SetPositionVolume("North", 4, 1);
    store.MuteAllPositions();
    ASSERT_TRUE(std::filesystem::exists(PosVolFile()));
    // Loading again also replaces the installed store, so the key made below acts on this one and
    // no longer on `store`.
    EXPECT_EQ(NewStore().GetPositionLevel("North"), 4);

    // A release that unmutes is a change.
    std::filesystem::remove(PosVolFile());
    CTestKey key = MakeKey(kTypePosAllMute);
    // This key was never pressed, but the store was loaded muted, so the release lifts a mute that
    // is really on.
    key.Event(0);
    ASSERT_TRUE(std::filesystem::exists(PosVolFile()));
    EXPECT_EQ(NewStore().IsAllMuted(), 0);
}

TEST_F(PositionVolumeTest, AMacroWithoutAFileHoldsLevelZeroForEveryPosition) {
    CPosVolStore& store = NewStore();
    store.SetPositionVolume("North", 6, 1);
    store.SetPositionSpeaker("South", 4);
    CTestKey key = MakeKey(kTypePosVolMacro);
    auto* handler = key.Handler<CPosVolMacroHndlr>();
    ASSERT_NE(handler, nullptr);
    TakePackets();
    // A short press recalls the macro: its levels are sent and recorded, and the volume keys get a
    // refresh without a source. No speaker command goes out and South keeps speaker 4, which the
    // long press below then stores.
    handler->OnShortPress(key.view, 0, nullptr, 0);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"81:18:0", "81:21:0"}));
    EXPECT_EQ(store.GetPositionLevel("North"), 0);
    EXPECT_EQ(m_notifications.Calls().back(), "H114:0,0");

    store.SetPositionVolume("North", 6, 1);
    handler->OnLongPress();
    const Bytes macro = ReadBytes(MacroFile());
    ASSERT_GE(macro.size(), 2U);
    // The macro file begins with its count, so this is the low byte of 3; the own position is
    // counted too.
    EXPECT_EQ(macro[0], 3);  // every position of the card table
    CPosVolStore& reloaded = NewStore();
    EXPECT_EQ(reloaded.Macro().at(0x22)->m_wLevel, 6);
    EXPECT_EQ(reloaded.Macro().at(0x25)->m_wSpeaker, 4);
}

TEST_F(PositionVolumeTest, TheIntercomDialogOpensOnTheScreenOnce) {
    CPosVolStore& store = NewStore();
    auto key = MakeKey<CPosIcSelect>(kTypePosIcSelect, [](CPosIcSelect& d) {
        d.m_nDialogX = -50;
        d.m_nDialogY = 300;
    });
    key.Event(1);
    // The release leaves the dialog open; "hide" is logged only after HideIntercomDlg.
    key.Event(0);
    store.ShowIntercomDlg(600, 600);  // shown already: stays
    EXPECT_EQ(m_host.m_dialogLog, (std::vector<std::string>{"0,300"}));
    store.HideIntercomDlg();
    // Beyond both edges of the 1280 by 1024 screen, so the dialog is pulled back to 880,624, which
    // is 400 short of each.
    store.ShowIntercomDlg(1500, 1100);
    EXPECT_EQ(m_host.m_dialogLog, (std::vector<std::string>{"0,300", "hide", "880,624"}));

    InstallPosVolStore(nullptr);
    // CanPress takes the event by reference, so it needs a variable. With no store installed it
    // has to refuse the press.
    int event = 1;
    EXPECT_EQ(key.Handler<CKeyPressHndlr>()->CanPress(event), 0);
}

}  // namespace
