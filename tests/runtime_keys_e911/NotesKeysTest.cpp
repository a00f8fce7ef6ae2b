/*
 * Tests the E911 keys: barge-in, ring mute, utility, site information, call notes display and call
 * notes entry. A test wraps a data record in a view and a CRtFunction, then drives it either
 * through RunKeyPressFlow or by calling the handler's OnNotify directly. What the key did is read
 * back from recorders: message codes, phone packets, posts, server requests, dialog calls and the
 * pages a view was told to show. Some of these recorders are emptied by reading them and others
 * keep growing, so the order of the checks within a test matters. The page tests run on a
 * temporary root folder with real files and links, because ownership and deletion of pages are
 * checked on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/cards/CQtiInfo.h"
#include "model/functions/CE911BargeIn.h"
#include "model/functions/CPhoneRingMute.h"
#include "model/functions/OneFieldE911Functions.h"
#include "model/functions/OneFieldPhoneFunctions.h"
#include "model/functions/PlainE911Functions.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/core/PendingModeFunction.h"
#include "runtime/keys/e911/CBrowserView.h"
#include "runtime/keys/e911/CCallNotesDisplayHndlr.h"
#include "runtime/keys/e911/CCallNotesEntryHndlr.h"
#include "runtime/keys/e911/CE911BargeInHndlr.h"
#include "runtime/keys/e911/CE911KeyHost.h"
#include "runtime/keys/e911/CE911SiteInfoHndlr.h"
#include "runtime/keys/e911/CE911UtilityHndlr.h"
#include "runtime/keys/e911/CPhoneRingMuteHndlr.h"
#include "tests/runtime_keys/CButtonKeyView.h"
#include "tests/runtime_keys_phone/CPhoneLineTest.h"
#include "tests/support/CRecordingNetworkManager.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/CTestKeyView.h"

namespace fs = std::filesystem;

namespace {

// A browser key view: keeps every page shown and whether the back and
// forward buttons were hidden.
class CBrowserTestView : public CTestKeyView, public CBrowserView {
public:
    using CTestKeyView::CTestKeyView;
    // Nothing is loaded: the address is copied, since a string_view does not own its text, and 1
    // is returned for whatever is passed. Repeated pages are kept too, so a test sees both how
    // often and in what order pages were shown.
    int Navigate(std::string_view address) override {
        m_pages.emplace_back(address);
        return 1;
    }
    void HideNavigationButtons() override { m_bNavigationHidden = true; }

    std::vector<std::string> m_pages;
    bool m_bNavigationHidden = false;
};

// The call notes dialog: keeps its calls as texts ("call E1@1000",
// "show", "hide").
class CRecordingNotesWindow : public CCallNotesWindow {
public:
    explicit CRecordingNotesWindow(std::vector<std::string>& calls) : m_calls(calls) {}
    void SetCall(std::string_view lineName, CTime callTime) override {
        m_calls.push_back("call " + std::string(lineName) + "@" + std::to_string(callTime.GetTime()));
    }
    void ShowCentred() override { m_calls.emplace_back("show"); }
    void Hide() override { m_calls.emplace_back("hide"); }

private:
    // A reference to the host's list, so the window must not outlive the host. The tests hold
    // their keys as locals, which die before the fixture's host does. Windows of several keys
    // would append to the same list.
    std::vector<std::string>& m_calls;
};

// The program's side for the E911 keys, installed while it lives:
// recording call notes dialogs, and the recording server link (or none)
// offered through the telephone line controller's services.
class CTestE911Host : public CE911KeyHost, public CRecordingPhoneLineHost {
public:
    // The object registers its own address in two places, which is why copying is deleted below
    // and why the destructor has to clear both again, in reverse order.
    CTestE911Host() {
        InstallE911KeyHost(this);
        ThePositionRuntime().Part<CPhoneLineManager>().SetServices(this);
    }
    ~CTestE911Host() override {
        ThePositionRuntime().Part<CPhoneLineManager>().SetServices(nullptr);
        InstallE911KeyHost(nullptr);
    }
    CTestE911Host(const CTestE911Host&) = delete;
    CTestE911Host& operator=(const CTestE911Host&) = delete;

    // The flag is read on each call, so a test can drop the link halfway through and the next
    // request already finds none. The recorder itself stays, and what was sent before can still be
    // checked.
    CNetworkManagerDlg* GetNetworkLink() override { return m_bLink ? &m_link : nullptr; }
    std::string GetOperatorName() override { return m_strOperator; }
    std::unique_ptr<CCallNotesWindow> CreateCallNotesDialog(CCallNotesEntryHndlr& /*owner*/) override {
        return std::make_unique<CRecordingNotesWindow>(m_dialogCalls);
    }

    bool m_bLink = true;
    // Empty stands for nobody logged on.
    std::string m_strOperator;
    CRecordingNetworkManager m_link;
    std::vector<std::string> m_dialogCalls;
};

// Copied with memcpy because the offset need not be aligned for an int32_t. There is no bounds
// check, so callers first assert the size of the whole message.
int32_t NotesInt32At(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Reads a fixed-width text field up to its first zero byte, or to the full width if there is none.
// A 32-byte field holding "4065551212" gives 10 characters; what follows the zero goes unseen, so
// padding has to be checked byte by byte.
std::string NotesTextAt(const std::vector<uint8_t>& bytes, size_t offset, size_t width) {
    const auto* begin = reinterpret_cast<const char*>(bytes.data() + offset);
    return {begin, strnlen(begin, width)};
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and is on
// disk when the function returns. The folder must exist already: a failed open is not reported.
void WriteFile(const fs::path& path, const std::string& text = "<html></html>") {
    std::ofstream(path) << text;
}

}  // namespace

// The keys on the phone line fixture (the QTI at 0x25 with lines E0 to E3,
// the QPL at 0x26 with P0 to P3, the own position at 0x34).
class CNotesKeysTest : public CPhoneLineTest {
protected:
    // Ownership nests: the view takes the data and the function takes the view, so dropping the
    // returned key drops all of them. The handler is created here because the tests dereference
    // GetHandler() straight away.
    template <class D>
    std::unique_ptr<CRtFunction> Key(std::unique_ptr<D> data, int behaviour = 2) {
        auto key =
            std::make_unique<CRtFunction>(std::make_unique<CBrowserTestView>(std::move(data), behaviour));
        key->CreateHandler(0);
        return key;
    }
    // A momentary key; one that starts a mode latches.
    static std::unique_ptr<CRtFunction> BargeInKey(const std::string& line, int silent = 0,
                                                   int behaviour = 2) {
        auto data = std::make_unique<CE911BargeIn>();
        data->m_strLineName = line;
        data->m_bSilent = silent;
        // The view is a CButtonKeyView and not the browser view, so View() on such a key would
        // throw std::bad_cast.
        auto key =
            std::make_unique<CRtFunction>(std::make_unique<CButtonKeyView>(std::move(data), behaviour));
        key->CreateHandler(0);
        return key;
    }
    std::unique_ptr<CRtFunction> CellKey(const std::string& line) {
        auto data = std::make_unique<CPhoneCell>();
        data->m_strLineName = line;
        return Key(std::move(data));
    }
    static CBrowserTestView& View(const CRtFunction& key) {
        return dynamic_cast<CBrowserTestView&>(*key.GetKeyView());
    }
    // The cast to a reference throws std::bad_cast if the key made a handler of another type, so a
    // wrong pairing of data and handler ends the test at once.
    template <class H>
    static H& Handler(const CRtFunction& key) {
        return dynamic_cast<H&>(*key.GetHandler());
    }
    // The state 1 is the button going down and 0 is it coming up. The returned value is that of
    // the flow and does not by itself tell success from refusal: most refused barge-ins still give
    // 1.
    static int Press(CRtFunction& key) { return RunKeyPressFlow(key, 1, nullptr); }
    static int Release(CRtFunction& key) { return RunKeyPressFlow(key, 0, nullptr); }
    // The connect commands (94/8) sent since the last call.
    size_t ConnectCommands() {
        size_t count = 0;
        for (const Bytes& packet : TakePackets(CPhoneLineManager::kOpPhone)) {
            // The command sits in the upper five bits of byte 5, so the low three are shifted
            // away: 0x40 to 0x47 all give 8. The size check comes first, as a shorter packet has
            // no byte 5. Packets with another command are dropped without being counted.
            count += packet.size() > 5 && (packet[5] >> 3) == CPhoneLineManager::kPhoneConnect ? 1 : 0;
        }
        return count;
    }
    // How many times the pop-up screens were asked to refresh.
    long RefreshPosts() const {
        // The recorded posts are not cleared here, so the result is a running total for the test:
        // 1 after the first refresh and 2 after the second.
        const std::vector<std::string> calls = m_posts.Calls();
        return std::count(calls.begin(), calls.end(), "P32879:0");
    }
    // Hands over the codes and leaves the list empty, so each check sees only the messages since
    // the one before.
    std::vector<int> TakeMessages() { return std::exchange(m_messages.m_codes, {}); }

    // Members are built after the base fixture and destroyed before it, so the host is installed
    // over a finished fixture and removed while that still stands.
    CTestE911Host m_host;
    CRecordingServices m_posts;
};

TEST_F(CNotesKeysTest, BargeInIsRefusedWithTheReasonAndOtherwiseJoinsTheLine) {
    struct Case {
        const char* name;
        const char* line;
        std::function<void(CNotesKeysTest&)> setup;
        int message;  // 0: barged in
    };
    // The second argument is the position the line is on line at. 0x35 is not the own position
    // 0x34, so the line counts as busy elsewhere, which is what a barge-in needs.
    auto onLineElsewhere = [](CNotesKeysTest&) { PutOnLine(Line("E1"), 0x35); };
    const std::vector<Case> cases = {
        {"missing line", "Nowhere", onLineElsewhere, 1617},
        {"already barged in", "E1",
         [](CNotesKeysTest&) {
             PutOnLine(Line("E1"), 0x35);
             PutOnLine(Line("E2"), 0x35);
             // E2 is the active barge-in while the key asks for E1. This is the one case where the
             // line remembered as "before" is not null, so it proves that a refusal leaves a
             // running barge-in alone.
             Manager().BargeIn().SetActiveLine(Line("E2"), 1);
         },
         1618},
        {"conference", "E1",
         [](CNotesKeysTest&) {
             PutOnLine(Line("E1"), 0x35);
             Manager().Conference().AddConferenceLine(Line("P0"));
         },
         1619},
        {"barge-in disabled", "E1",
         [](CNotesKeysTest&) {
             PutOnLine(Line("E1"), 0x35);
             // The line is put on line just as in the accepted case, so the cleared flag alone
             // causes the refusal.
             dynamic_cast<CQtiInfo*>(TheCardTable().GetCard(kQti))->GetLineInfo(2)->m_nEnableBargeIn = 0;
         },
         1660},
        {"line idle", "E1", [](CNotesKeysTest&) {}, 1610},
        {"line held", "E1", [](CNotesKeysTest&) { Line("E1")->SetLineState(CPhoneLineManager::kLineOnHold); },
         1610},
        {"on line elsewhere", "E1", onLineElsewhere, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the key, so at the end of each round the key is destroyed first and the
        // guard after it.
        CPhoneLineManagerGuard fresh{&m_services};
        for (const auto& [key, line] : TheCardTable().LinesByKey()) {
            // The lines are shared by all cases, so what the last case left on line or on hold has
            // to be undone before the next setup runs.
            line->SetLineState(CPhoneLineManager::kLineIdle);
        }
        // Puts back the flag that the "barge-in disabled" case clears. It must come before the
        // setup, which may clear it again.
        dynamic_cast<CQtiInfo*>(Card(kQti))->GetLineInfo(2)->m_nEnableBargeIn = 1;
        c.setup(*this);
        // Taken after the setup and before the press, so it holds whatever barge-in the case
        // itself started.
        CPhoneLine* before = Manager().BargeIn().GetActiveLine();
        // Throws away the packets the setup caused; otherwise they could be counted as connect
        // commands of the press.
        TakePackets();
        auto key = BargeInKey(c.line);
        EXPECT_EQ(Press(*key), 1);
        if (c.message != 0) {
            EXPECT_EQ(TakeMessages(), std::vector<int>{c.message});
            EXPECT_EQ(Manager().BargeIn().GetActiveLine(), before);
            EXPECT_EQ(ConnectCommands(), 0U);
        } else {
            EXPECT_TRUE(TakeMessages().empty());
            EXPECT_TRUE(Manager().BargeIn().IsActiveLine(Line("E1")));
            EXPECT_EQ(Manager().BargeIn().GetBargeInOwner(), 0x35);
            EXPECT_EQ(ConnectCommands(), 1U) << "the position's audio joins the line";
        }
        // The release ends only a barge-in the key made itself.
        Release(*key);
        EXPECT_EQ(Manager().BargeIn().GetActiveLine(), c.message != 0 ? before : nullptr);
        // The count taken after the press emptied the packets, so the 1 expected here is a second
        // connect command, sent by the release when it ends the barge-in.
        EXPECT_EQ(ConnectCommands(), c.message != 0 ? 0U : 1U);
    }
}

TEST_F(CNotesKeysTest, SilentBargeInOnlyListensAndNoBargeInWhileOwnLineIsOnLine) {
    PutOnLine(Line("E1"), 0x35);
    auto key = BargeInKey("E1", 1);
    Press(*key);
    EXPECT_TRUE(Manager().BargeIn().IsActiveLine(Line("E1")));
    EXPECT_EQ(ConnectCommands(), 0U) << "a silent barge-in takes the line to the headset only";
    Release(*key);
    EXPECT_FALSE(Manager().BargeIn().HasActiveLine());
    EXPECT_EQ(ConnectCommands(), 0U);

    // E1 can still be barged in on, but a line is now on line at this position. Unlike the
    // refusals in the table above, this one makes the press return 0.
    PutOnLine(Line("E2"));
    EXPECT_EQ(Press(*key), 0);
    EXPECT_EQ(TakeMessages(), std::vector<int>{1614});
    EXPECT_FALSE(Manager().BargeIn().HasActiveLine());
}

TEST_F(CNotesKeysTest, PhoneCellBargeInWaitsForTheLineKeyAndItsSecondPressEnds) {
    PutOnLine(Line("E1"), 0x35);
    // The constant takes the place of a line name: the key names no line itself and takes it from
    // the next phone cell pressed. Behaviour 1 makes it latch, so the mode outlives the release.
    auto key = BargeInKey(kE911BargeInPhoneCell, 0, 1);
    auto cell = CellKey("E1");
    auto other = CellKey("E2");
    auto utility = Key(std::make_unique<CE911Utility>());

    Press(*key);
    Release(*key);
    ASSERT_EQ(GetPendingModeFunction(), key.get());
    EXPECT_FALSE(Manager().BargeIn().HasActiveLine());
    EXPECT_EQ(Press(*cell), 1);
    EXPECT_TRUE(Manager().BargeIn().IsActiveLine(Line("E1")));
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
    // Using the mode up also unlatches the key that started it, so its next press starts a new
    // mode and does not switch the old one off.
    EXPECT_EQ(key->GetKeyView()->GetState(), 0);
    // The barge-in came from a mode and not from a held key, so letting go of the cell must not
    // end it, as the check after this shows.
    Release(*cell);
    EXPECT_TRUE(TakeMessages().empty()) << "the cell does not refuse the line on line elsewhere";
    EXPECT_TRUE(Manager().BargeIn().IsActiveLine(Line("E1")));

    // The cell of the line barged in on ends the barge-in.
    Press(*key);
    Release(*key);
    Press(*cell);
    EXPECT_FALSE(Manager().BargeIn().HasActiveLine());

    // The cell of an idle line is refused; another key ends the mode and
    // goes on as usual.
    Press(*key);
    Release(*key);
    // The press is taken by the mode, hence the 1, even though idle E2 is refused with 1610. The
    // refusal uses up the mode as well, and the key has to be pressed again for another try.
    EXPECT_EQ(Press(*other), 1);
    EXPECT_EQ(TakeMessages(), std::vector<int>{1610});
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
    Press(*key);
    Release(*key);
    // Called directly to see the returned 0: the mode does not swallow a key that is no phone
    // cell. Its pending state is cleared all the same, and no barge-in results.
    EXPECT_EQ(Handler<CKeyPressHndlr>(*key).OnOtherKey(utility.get(), 1, nullptr, 0), 0);
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
    EXPECT_FALSE(Manager().BargeIn().HasActiveLine());
}

TEST_F(CNotesKeysTest, RingMuteMutesTheNamedGroupsWhileDown) {
    auto data = std::make_unique<CPhoneRingMute>();
    // The empty name in the middle must not keep "Admin" after it from being muted.
    data->m_lineGroups = {"911", "", "Admin"};
    auto key = Key(std::move(data), 1);
    Line("E1")->SetRinging(1);
    // Drops what the setup notified, so the checks below see only what the press and the release
    // send.
    TakeNotifications();

    // The test view shows the pointer's last event as the key's state.
    Press(*key);
    EXPECT_TRUE(Manager().Ringing().IsGroupRingMuted("911"));
    EXPECT_TRUE(Manager().Ringing().IsGroupRingMuted("Admin"));
    EXPECT_FALSE(Manager().Ringing().IsGroupRingMuted("Other"));
    // E1 is still ringing here; only its group is muted, which turns the result from 1 to 0. After
    // the release the same line gives 1 again without SetRinging being called a second time.
    EXPECT_EQ(Manager().Ringing().UpdateRinging(), 0) << "a line of a muted group rings nowhere here";
    EXPECT_EQ(TakeNotifications(), std::vector<std::string>{"H12:0,176+src"});

    Release(*key);
    EXPECT_FALSE(Manager().Ringing().IsGroupRingMuted("911"));
    EXPECT_FALSE(Manager().Ringing().IsGroupRingMuted("Admin"));
    EXPECT_EQ(Manager().Ringing().UpdateRinging(), 1);
    EXPECT_EQ(TakeNotifications(), std::vector<std::string>{"H12:0,176+src"});
}

TEST_F(CNotesKeysTest, UtilityStartsOnTheRelease) {
    auto data = std::make_unique<CE911Utility>();
    data->m_nUtility = 2;
    auto key = Key(std::move(data));
    Press(*key);
    EXPECT_TRUE(m_posts.Calls().empty());
    Release(*key);
    // The number after the colon is the m_nUtility set above.
    EXPECT_EQ(m_posts.Calls(), std::vector<std::string>{"P32937:2"});
}

// The site information and call notes keys on a root folder of their own:
// the page folder "PAGES" under it with the pages "a.html" and "b.html",
// and a file "secret.html" outside the root, next to it.
class CNotesPagesTest : public CNotesKeysTest {
protected:
    // The member initialisers have already run, so the outside folder exists and the root guard is
    // in place. The root folder itself first appears on disk here, together with its subfolders.
    CNotesPagesTest() {
        fs::create_directories(m_root / "PAGES");
        fs::create_directories(m_root / "PROGRAM");
        WriteFile(m_root / "PAGES" / "a.html");
        WriteFile(m_root / "PAGES" / "b.html");
        WriteFile(m_outside / "secret.html");
    }
    // Resolved through links, since the temporary folder may itself lie behind one. canonical()
    // throws for a file that does not exist, so a test has to fetch the path before the page is
    // deleted.
    fs::path Page(const char* name) const { return fs::canonical(m_root / "PAGES" / name); }
    // Only the root is resolved, because the fixture does not create the blank page and
    // canonical() would throw on it.
    std::string Blank() const { return (fs::canonical(m_root) / "PROGRAM" / "BlankPage.html").string(); }
    std::unique_ptr<CRtFunction> SiteKey(int group) {
        auto data = std::make_unique<CE911SiteInfo>();
        data->m_nGroup = group;
        return Key(std::move(data));
    }
    std::unique_ptr<CRtFunction> NotesDisplayKey() { return Key(std::make_unique<CCallNotesDisplay>()); }
    // The paths a page may be announced by that lead out of the page folder.
    std::vector<std::string> Escapes() const {
        // Creating a link that exists already throws, so this function can be called once per
        // test. The loops below call it in their range expression, which is evaluated a single
        // time.
        fs::create_symlink(m_outside / "secret.html", m_root / "PAGES" / "link.html");
        fs::create_directory_symlink(m_outside, m_root / "PAGES" / "out");
        // Some entries look harmless on purpose. The ".." paths lead back to a real page inside
        // the folder, the two links lie inside the folder but point out of it, and "PAGESX" begins
        // with the folder's name, so a plain comparison of text prefixes would let it through.
        return {"c:\\vexl\\pages\\..\\pages\\a.html",
                "c:\\vexl\\program\\BlankPage.html",
                "c:\\other\\a.html",
                "\\\\server\\pages\\a.html",
                (m_outside / "secret.html").string(),
                (m_root / "PAGES" / ".." / "PAGES" / "a.html").string(),
                (m_root / "PAGES" / "link.html").string(),
                "c:\\vexl\\pages\\out\\secret.html",
                (m_root / "PAGESX" / "a.html").string()};
    }

    // The order of these members matters: each path is built from the one above, and the guard,
    // being last, is destroyed first, before the temporary folder goes.
    CTempDir m_dir;
    fs::path m_root = m_dir / "root";
    fs::path m_outside = [this] {
        fs::create_directories(m_dir / "outside");
        return m_dir / "outside";
    }();
    CRootFolderGuard m_rootGuard{m_root};
};

TEST_F(CNotesPagesTest, SiteInfoShowsOnlyPagesInsideThePageFolderForItsGroup) {
    auto key = SiteKey(3);
    CKeyPressHndlr& site = *key->GetHandler();
    auto notify = [&](intptr_t event, intptr_t group, const char* text) {
        return site.OnNotify(CE911SiteInfoHndlr::kFunctionType, event, group, text);
    };

    // Event 1 announces a page for a group. The drive path is mapped onto the test root,
    // regardless of case: "c:\vexl\pages\a.html" becomes PAGES/a.html below it.
    EXPECT_EQ(notify(1, 3, "c:\\vexl\\pages\\a.html"), 1);
    EXPECT_EQ(notify(1, 4, "c:\\vexl\\pages\\b.html"), 0) << "another group's page";
    notify(1, 3, (m_root / "PAGES" / "b.html").c_str());
    notify(1, 3, "");
    notify(3, 3, nullptr);
    // Five notifications give four pages: the one for group 4 is ignored, while the empty path and
    // event 3 each show the blank page.
    EXPECT_EQ(View(*key).m_pages,
              (std::vector<std::string>{Page("a.html").string(), Page("b.html").string(), Blank(), Blank()}));

    for (const std::string& escape : Escapes()) {
        SCOPED_TRACE(escape);
        View(*key).m_pages.clear();
        notify(1, 3, escape.c_str());
        EXPECT_EQ(View(*key).m_pages, std::vector<std::string>{Blank()});
    }
}

TEST_F(CNotesPagesTest, CallNotesDisplayOwnsThePageItShowsAndDeletesItWhenReplaced) {
    auto key = NotesDisplayKey();
    EXPECT_TRUE(View(*key).m_bNavigationHidden);
    CKeyPressHndlr& display = *key->GetHandler();
    auto notify = [&](intptr_t event, const char* text) {
        return display.OnNotify(CCallNotesDisplayHndlr::kFunctionType, event, 9, text);
    };
    // Both paths are fetched while the files still exist, as Page() would throw once the display
    // has deleted them.
    const fs::path a = Page("a.html");
    const fs::path b = Page("b.html");

    notify(2, "c:\\vexl\\pages\\a.html");
    EXPECT_TRUE(fs::exists(a));
    notify(2, "");
    EXPECT_TRUE(fs::exists(a)) << "an empty path shows the blank page only";
    notify(2, "c:\\vexl\\pages\\a.html");
    EXPECT_TRUE(fs::exists(a)) << "the same page again stays, and is shown again";
    notify(2, b.c_str());
    EXPECT_FALSE(fs::exists(a)) << "a new page deletes the one before";
    EXPECT_EQ(View(*key).m_pages, (std::vector<std::string>{a.string(), Blank(), a.string(), b.string()}));
    notify(3, nullptr);
    EXPECT_FALSE(fs::exists(b));
    EXPECT_EQ(View(*key).m_pages.back(), Blank());
    EXPECT_TRUE(Handler<CCallNotesDisplayHndlr>(*key).GetPagePath().empty());

    // A page left shown goes with the key.
    WriteFile(a);
    notify(2, a.c_str());
    key.reset();
    EXPECT_FALSE(fs::exists(a));
}

TEST_F(CNotesPagesTest, CallNotesDisplayNeverShowsOrDeletesOutsideThePageFolder) {
    auto key = NotesDisplayKey();
    CKeyPressHndlr& display = *key->GetHandler();
    auto notify = [&](intptr_t event, const char* text) {
        return display.OnNotify(CCallNotesDisplayHndlr::kFunctionType, event, 0, text);
    };
    // One of the paths below names the blank page itself. With a real file there, the test can
    // tell that it is not deleted.
    WriteFile(m_root / "PROGRAM" / "BlankPage.html");
    // Gives the display a page of its own first, so the loop can check that a rejected path
    // neither replaces nor releases it.
    notify(2, "c:\\vexl\\pages\\b.html");
    for (const std::string& escape : Escapes()) {
        SCOPED_TRACE(escape);
        View(*key).m_pages.clear();
        notify(2, escape.c_str());
        EXPECT_EQ(View(*key).m_pages, std::vector<std::string>{Blank()});
        EXPECT_EQ(Handler<CCallNotesDisplayHndlr>(*key).GetPagePath(), Page("b.html"))
            << "the page shown stays owned";
    }
    EXPECT_TRUE(fs::exists(m_outside / "secret.html"));
    EXPECT_TRUE(fs::exists(m_root / "PROGRAM" / "BlankPage.html"));
    EXPECT_TRUE(fs::exists(Page("a.html")));

    // The page shown turned into a link to a file outside: the link is not
    // followed, and nothing outside is deleted.
    fs::remove(m_root / "PAGES" / "b.html");
    fs::create_symlink(m_outside / "secret.html", m_root / "PAGES" / "b.html");
    notify(3, nullptr);
    EXPECT_TRUE(fs::exists(m_outside / "secret.html"));
    EXPECT_TRUE(fs::is_symlink(m_root / "PAGES" / "b.html"));
}

// A page the server serves is announced by its http or https address and
// shown as it is; an address of any other scheme shows the blank page. The
// call notes display lets go of (and deletes) the file it showed before.
TEST_F(CNotesPagesTest, WebAddressesAreShownAsTheyAreAndNoOtherScheme) {
    auto site = SiteKey(3);
    auto notes = NotesDisplayKey();
    const struct {
        const char* announced;
        bool shown;
    } cases[] = {
        {"http://server/site/12.html", true},
        {"HTTPS://server:8443/notes?n=4065551212", true},
        {"http://", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<p>x</p>", false},
        {"ftp://server/site/12.html", false},
        {"file:///etc/passwd", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.announced);
        const std::vector<std::string> expected{c.shown ? std::string(c.announced) : Blank()};
        View(*site).m_pages.clear();
        site->GetHandler()->OnNotify(CE911SiteInfoHndlr::kFunctionType, 1, 3, c.announced);
        EXPECT_EQ(View(*site).m_pages, expected);
        View(*notes).m_pages.clear();
        notes->GetHandler()->OnNotify(CCallNotesDisplayHndlr::kFunctionType, 2, 0, c.announced);
        EXPECT_EQ(View(*notes).m_pages, expected);
    }

    notes->GetHandler()->OnNotify(CCallNotesDisplayHndlr::kFunctionType, 2, 0, "c:\\vexl\\pages\\a.html");
    ASSERT_TRUE(fs::exists(Page("a.html")));
    notes->GetHandler()->OnNotify(CCallNotesDisplayHndlr::kFunctionType, 2, 0, "http://server/notes/1.html");
    // The path is spelled out because Page() would throw on the deleted file.
    EXPECT_FALSE(fs::exists(m_root / "PAGES" / "a.html")) << "the served page replaced the file";
    EXPECT_TRUE(Handler<CCallNotesDisplayHndlr>(*notes).GetPagePath().empty());
    EXPECT_EQ(View(*notes).m_pages.back(), "http://server/notes/1.html");
}

TEST_F(CNotesPagesTest, ThePageFolderIsTheConfiguredOneAndOnlyUnderTheRoot) {
    auto key = NotesDisplayKey();
    CKeyPressHndlr& display = *key->GetHandler();
    auto show = [&](const std::string& path) {
        View(*key).m_pages.clear();
        display.OnNotify(CCallNotesDisplayHndlr::kFunctionType, 2, 0, path.c_str());
        // The list was cleared just before, so the first entry is the page of this call; at()
        // throws if nothing was shown.
        return View(*key).m_pages.at(0);
    };
    fs::create_directories(m_root / "WINDOWS");
    fs::create_directories(m_root / "NOTES");
    WriteFile(m_root / "NOTES" / "n.html");
    // Rewrites the whole file each time. The same key is used throughout, so these checks hold
    // only if a changed folder takes effect on the next page without a new handler.
    auto configure = [&](const std::string& folder) {
        std::ofstream(m_root / "WINDOWS" / "kelvont.ini") << "[E911]\nPageFolder=" << folder << "\n";
    };

    configure("c:\\vexl\\notes");
    EXPECT_EQ(show("c:\\vexl\\notes\\n.html"), fs::canonical(m_root / "NOTES" / "n.html").string());
    // The configured folder replaces PAGES and is not added to it, so a page that exists there is
    // no longer shown.
    EXPECT_EQ(show("c:\\vexl\\pages\\a.html"), Blank());

    // A folder outside the root, by name or through a link, serves nothing.
    fs::create_directory_symlink(m_outside, m_root / "LINKED");
    // Four ways to name an unusable folder: an absolute path outside, a link under the root that
    // leads outside, a path with ".." and a folder that does not exist. Even n.html, which lies
    // below "notes\..", is not shown.
    for (const std::string& folder : {m_outside.string(), std::string("c:\\vexl\\linked"),
                                      std::string("c:\\vexl\\notes\\.."), std::string("c:\\vexl\\missing")}) {
        SCOPED_TRACE(folder);
        configure(folder);
        EXPECT_EQ(show("c:\\vexl\\linked\\secret.html"), Blank());
        EXPECT_EQ(show((m_outside / "secret.html").string()), Blank());
        EXPECT_EQ(show("c:\\vexl\\notes\\n.html"), Blank());
    }
    display.OnNotify(CCallNotesDisplayHndlr::kFunctionType, 3, 0, nullptr);
    EXPECT_TRUE(fs::exists(m_outside / "secret.html"));
    // The display showed n.html while its folder was configured. The folder set last serves
    // nothing, so clearing the display leaves that file where it is.
    EXPECT_TRUE(fs::exists(m_root / "NOTES" / "n.html"));
}

TEST_F(CNotesPagesTest, BothDisplaysAskTheServerAboutACallersNumber) {
    struct Case {
        std::unique_ptr<CRtFunction> key;
        int type;
        intptr_t event;
        int32_t group;  // the request's value at byte 8
        int32_t datagram;
    };
    // A plain array, since the keys are held by unique_ptr and a vector could not copy them out of
    // an initialiser list.
    Case cases[] = {{SiteKey(3), CE911SiteInfoHndlr::kFunctionType, 2, 3, 28},
                    {NotesDisplayKey(), CCallNotesDisplayHndlr::kFunctionType, 1, 0, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        m_host.m_link.sent.clear();
        m_host.m_bLink = true;
        CKeyPressHndlr& display = *c.key->GetHandler();
        display.OnNotify(c.type, c.event, c.group, "4065551212");
        // The empty number must send nothing, so the two calls together leave one request.
        display.OnNotify(c.type, c.event, c.group, "");
        ASSERT_EQ(m_host.m_link.sent.size(), 1U);
        const std::vector<uint8_t>& request = m_host.m_link.sent[0];
        ASSERT_EQ(request.size(), 44U);
        EXPECT_EQ(NotesInt32At(request, 0), c.datagram);
        // The length counts what follows the two leading numbers: 44 bytes in all less 8 gives 36,
        // made up of the 4-byte group and the 32-byte number.
        EXPECT_EQ(NotesInt32At(request, 4), 36);
        EXPECT_EQ(NotesInt32At(request, 8), c.group);
        EXPECT_EQ(NotesTextAt(request, 12, 32), "4065551212");

        m_host.m_bLink = false;
        display.OnNotify(c.type, c.event, c.group, "4065551212");
        EXPECT_EQ(m_host.m_link.sent.size(), 1U) << "nothing without a server link";
        EXPECT_TRUE(View(*c.key).m_pages.empty());
    }
    // The site information key answers its own group only.
    m_host.m_bLink = true;
    cases[0].key->GetHandler()->OnNotify(CE911SiteInfoHndlr::kFunctionType, 2, 4, "4065551234");
    // The one request is left over from the call notes round of the loop; the notification for
    // group 4 adds none to it.
    EXPECT_EQ(m_host.m_link.sent.size(), 1U);
}

TEST_F(CNotesKeysTest, CallNotesEntryOpensOnceForTheLastCallAnsweredHere) {
    auto key = Key(std::make_unique<CCallNotesEntry>());
    auto& entry = Handler<CCallNotesEntryHndlr>(*key);
    // No call has been answered here yet, so there is nothing to write notes for: 1132, and no
    // dialog is opened.
    EXPECT_EQ(Press(*key), 0);
    EXPECT_EQ(TakeMessages(), std::vector<int>{1132});

    PutOnLine(Line("E1"));
    // Kept before the dialog opens, to check that it is given the time the line went on line and
    // not the time of the press.
    const CTime answered = Line("E1")->GetStateTime();
    EXPECT_EQ(entry.OnNotify(CCallNotesEntryHndlr::kFunctionType, 2, Line("E1")->GetLineAddress(), nullptr),
              1);
    EXPECT_EQ(Press(*key), 1);
    Release(*key);
    EXPECT_EQ(m_host.m_dialogCalls,
              (std::vector<std::string>{"call E1@" + std::to_string(answered.GetTime()), "show"}));
    EXPECT_TRUE(entry.IsDialogShown());
    EXPECT_EQ(Press(*key), 0);
    EXPECT_EQ(TakeMessages(), std::vector<int>{1131});

    // Empty notes send nothing but still close the dialog.
    entry.SubmitNotes("");
    EXPECT_TRUE(m_host.m_link.sent.empty());
    EXPECT_FALSE(entry.IsDialogShown());
    EXPECT_EQ(m_host.m_dialogCalls.back(), "hide");
    EXPECT_EQ(RefreshPosts(), 1);
    // No new call was announced: the last one stays on record after the dialog closes, so the key
    // opens again for it.
    EXPECT_EQ(Press(*key), 1);
    entry.CancelNotes();
    EXPECT_TRUE(m_host.m_link.sent.empty());
    EXPECT_EQ(RefreshPosts(), 2);
}

TEST_F(CNotesKeysTest, CallNotesGoToTheServerWithTheCall) {
    auto key = Key(std::make_unique<CCallNotesEntry>());
    auto& entry = Handler<CCallNotesEntryHndlr>(*key);
    PutOnLine(Line("E2"));
    entry.OnNotify(CCallNotesEntryHndlr::kFunctionType, 2, Line("E2")->GetLineAddress(), nullptr);
    m_host.m_strOperator = "Dispatcher 7";
    Press(*key);
    // Moves the clock while the dialog is open, so the call's time and the time of submitting
    // differ and a mix-up of the two fields would show.
    m_clock.AdvanceTime(30);
    entry.SubmitNotes("Caller reports smoke");

    ASSERT_EQ(m_host.m_link.sent.size(), 1U);
    const std::vector<uint8_t>& notes = m_host.m_link.sent[0];
    // The fields follow one another without gaps: 8 bytes of header, texts of 24, 24, 32 and 2048
    // bytes up to 2136, then two 4-byte times up to 2144. The length field leaves out the header,
    // hence 2136.
    ASSERT_EQ(notes.size(), 2144U);
    EXPECT_EQ(NotesInt32At(notes, 0), 30);
    EXPECT_EQ(NotesInt32At(notes, 4), 2136);
    EXPECT_EQ(NotesTextAt(notes, 8, 24), "E2");
    EXPECT_EQ(NotesTextAt(notes, 32, 24), "Console");
    EXPECT_EQ(NotesTextAt(notes, 56, 32), "Dispatcher 7");
    EXPECT_EQ(NotesTextAt(notes, 88, 2048), "Caller reports smoke");
    EXPECT_EQ(NotesInt32At(notes, 2136), Line("E2")->GetStateTime().GetTime());
    EXPECT_EQ(NotesInt32At(notes, 2140), Line("E2")->GetStateTime().GetTime() + 30);
    EXPECT_FALSE(entry.IsDialogShown());

    // Nobody logged on: the operator's field stays empty.
    m_host.m_strOperator.clear();
    Press(*key);
    entry.SubmitNotes("More");
    ASSERT_EQ(m_host.m_link.sent.size(), 2U);
    // All 32 bytes are checked and not just the first, so remains of the "Dispatcher 7" sent
    // before would be noticed.
    EXPECT_TRUE(std::all_of(m_host.m_link.sent[1].begin() + 56, m_host.m_link.sent[1].begin() + 88,
                            [](uint8_t byte) { return byte == 0; }));

    // Without a server link nothing goes, and the dialog closes all the same.
    m_host.m_bLink = false;
    Press(*key);
    entry.SubmitNotes("More");
    EXPECT_EQ(m_host.m_link.sent.size(), 2U);
    EXPECT_FALSE(entry.IsDialogShown());
}
