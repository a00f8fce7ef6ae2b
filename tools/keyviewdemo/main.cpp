// Shows a position screen of the list, edit and browser keys as the
// operator sees them, filled as a running position fills them: caller
// messages, voted ids, assignments, an audio distribution, the encoder
// stack and entry, a phone book read from its file, and the site
// information and call notes pages; beside it a window with the intercom's
// held Talk button and a lit LED. For a few seconds or until closed.
//
//   keyviewdemo [seconds]

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

#include "model/FunctionFactory.h"
#include "model/functions/CAniMessageDisplay.h"
#include "model/functions/CAniVotedDisplay.h"
#include "model/functions/CPhoneBook.h"
#include "model/functions/PhoneBookKeyFunctions.h"
#include "model/keys/CKelvoKey.h"
#include "model/screens/CScreenFile.h"
#include "platform/CRootFolder.h"
#include "runtime/diag/dialogs/CiLedRoundX.h"
#include "runtime/ui/keys/CAssignmentListKey.h"
#include "runtime/ui/keys/CBrowserKeyView.h"
#include "runtime/ui/keys/CCallerIdListKey.h"
#include "runtime/ui/keys/CEditScreenKey.h"
#include "runtime/ui/keys/CListBoxScreenKey.h"
#include "runtime/ui/keys/CListControlKey.h"
#include "runtime/ui/keys/CPhoneBookKey.h"
#include "runtime/ui/screens/CKelvoNTDoc.h"
#include "runtime/ui/screens/CKelvoNTView.h"
#include "widgets/CPressStateButton.h"

namespace fs = std::filesystem;

namespace {

// One row of the demo screen: the function type id, the place and size on the screen, and the
// caption, which becomes both the off and the on text.
struct DemoKey {
    uint16_t type;
    int x, y, width, height;
    const char* caption;
};

// The layout leaves a margin of 10 inside the 1030 by 900 window that main opens: the right column
// ends at 520 + 500 = 1020 and the bottom row at 660 + 230 = 890. Fill looks the views up by
// class, so a row taken out here needs its part of Fill taken out too.
constexpr DemoKey kKeys[] = {
    {82, 10, 10, 500, 220, "CALLERS"},       {101, 520, 10, 500, 220, "VOTED"},
    {6, 10, 240, 330, 200, "ASSIGN"},        {118, 350, 240, 160, 200, "AUDIO"},
    {31, 520, 240, 250, 200, "STACK"},       {70, 780, 240, 240, 60, "ENTRY"},
    {74, 10, 450, 760, 200, "PHONE BOOK"},   {154, 10, 660, 500, 230, "SITE"},
    {156, 520, 660, 500, 230, "CALL NOTES"},
};

// Turns kKeys into a screen file, so that main can load the keys through the document instead of
// building views by hand.
void WriteScreen(const fs::path& file) {
    CScreenFile screen;
    screen.m_info.m_strName = "LISTS";
    screen.m_info.m_crBackground = 0x00808000;
    for (const DemoKey& k : kKeys) {
        auto key = std::make_unique<CKelvoKey>();
        key->m_wFunctionTypeId = k.type;
        // The function object has to be in place before the casts below, which read it back to
        // choose the options by its class. Keys of other classes fall through with their defaults.
        key->SetFunction(CreateFunctionObject(k.type));
        key->m_nX = k.x;
        key->m_nY = k.y;
        key->m_nWidth = k.width;
        key->m_nHeight = k.height;
        key->m_offLook.m_strText = k.caption;
        key->m_onLook.m_strText = k.caption;
        key->m_offLook.m_crBackColour = 0xC0C0C0;
        if (auto* callers = dynamic_cast<CAniMessageDisplay*>(key->GetFunction())) {
            callers->m_nShowTime = 1;
            callers->m_nShowGroup = 1;
        } else if (auto* voted = dynamic_cast<CAniVotedDisplay*>(key->GetFunction())) {
            // These three options go with the columns 1 to 3 that Fill writes: time, caller id and
            // voted channel.
            voted->m_nShowTime = 1;
            voted->m_nShowCallerId = 1;
            voted->m_nShowVotedChannel = 1;
        } else if (auto* book = dynamic_cast<CPhoneBookDisplay*>(key->GetFunction())) {
            // The number main gives the book it saves, CPhoneBook book(1).
            book->m_nPhoneBook = 1;
        }
        screen.AddKey(std::move(key));
    }
    screen.SaveFile(file);
}

// Returns the first view, in key order, that is a View or derived from it, or null when there is
// none. Fill uses the result unchecked.
template <class View>
View* Find(CKelvoNTDoc& doc) {
    for (const auto& key : doc.Keys()) {
        if (auto* view = dynamic_cast<View*>(CKelvoNTDoc::KeyView(*key))) {
            return view;
        }
    }
    return nullptr;
}

// Needs the views, so main calls it after SetUpKeys. The phone book is not filled here, as its
// entries come from the file main saved.
void Fill(CKelvoNTDoc& doc, const fs::path& pages) {
    auto* callers = Find<CCallerIdListKey>(doc);
    for (const char* name : {"ENGINE 12", "MEDIC 4", "CAR 51"}) {
        const std::vector<std::string> columns{"14:30:05", "FIRE"};
        callers->AddMessage(name, columns);
    }
    auto* voted = Find<CVotedAniListKey>(doc);
    voted->InsertItem(0, "CAR 5", 1);
    voted->SetItemText(0, 1, "14:29:58");
    voted->SetItemText(0, 2, "1005");
    voted->SetItemText(0, 3, "NORTH");
    // Inserted at row 0 again, so the later call (14:30:11) stands above CAR 5 (14:29:58), and the
    // row 0 texts below belong to CAR 9.
    voted->InsertItem(0, "CAR 9", 0);
    voted->SetItemText(0, 1, "14:30:11");
    voted->SetItemText(0, 2, "1009");
    voted->SetItemText(0, 3, "EAST");
    auto* assignments = Find<CAssignmentListKey>(doc);
    assignments->AddRow("POS 2", 3, "FIRE DISP");
    assignments->AddRow("POS 1", 1, "POLICE 1");
    auto* audio = Find<CListScreenKey>(doc);
    audio->InsertItem(0, "POLICE 1", 0);
    audio->InsertItem(1, "FIRE DISP", 0);
    auto* stack = Find<CListBoxScreenKey>(doc);
    stack->SetTitle("Encoder Stack");
    stack->SetLine("2T 1234  STATION 4", -1);
    stack->SetLine("DTMF 555  MEDIC 4", -1);
    Find<CEditScreenKey>(doc)->AppendText("2T:1234");
    // Both page keys share one view class and Find would stop at the first, so this loop visits
    // every key and picks the page by type: 154 gets the site page, the other the notes.
    for (const auto& key : doc.Keys()) {
        if (auto* browser = dynamic_cast<CBrowserKeyView*>(CKelvoNTDoc::KeyView(*key))) {
            browser->Navigate(
                (pages / (browser->FunctionType() == 154 ? "site.html" : "notes.html")).string());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
    // The process id keeps two runs at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("keyviewdemo-" + std::to_string(::getpid()));
    fs::create_directories(root / "GROUPS");
    fs::create_directories(root / "PROGRAM");
    fs::create_directories(root / "PAGES");
    // Comes before the book is saved, because Save is given no path.
    CRootFolder::Set(root);
    CPhoneBook book(1);
    book.AddEntry("Fire Station 4", "555-0104", "555-0144", "Night desk");
    book.AddEntry("Ambulance Base", "555-0170", "", "");
    book.AddEntry("County Roads", "555-0190", "555-0191", "Plows and sand");
    book.Save();
    // The stream is a temporary, closed at the end of the statement, so the page is complete on
    // disk before a browser key opens it.
    std::ofstream(root / "PAGES" / "site.html")
        << "<h3>Site 12: Water Plant</h3><p>Gate code <b>4711</b>, enter from Mill Road."
           "</p><ul><li>Chlorine on site</li><li>Key box at north gate</li></ul>";
    std::ofstream(root / "PAGES" / "notes.html")
        << "<p><b>03/05/2024 14:30:00</b> Caller reports smoke from the garage.</p>";
    WriteScreen(root / "GROUPS" / "LISTS.SCN");

    CKelvoNTDoc doc;
    if (!doc.OnOpenDocument(root / "GROUPS" / "LISTS.SCN", QSize(1030, 900))) {
        return 1;
    }
    CKelvoNTView view(doc);
    view.setWindowTitle("Position screen");
    view.resize(1030, 900);
    view.move(0, 0);
    doc.SetUpKeys(view);
    Fill(doc, root / "PAGES");
    view.show();

    QWidget intercom;
    intercom.setWindowTitle("Talk and LED");
    intercom.setGeometry(1040, 10, 200, 150);
    // The button, the LED and the label are children of the window, which deletes them; the press
    // handler's plain pointer to the LED relies on that shared lifetime.
    auto* talk = new CPressStateButton("Talk", &intercom);
    talk->setGeometry(20, 20, 100, 60);
    auto* led = new CiLedRoundX(&intercom);
    led->setGeometry(140, 35, 30, 30);
    led->SetLedColor(0x00FF00);
    talk->SetOnPress([led](bool pressed) { led->SetLedOn(pressed); });
    // Lit from the start, without a press; releasing Talk after a press turns it off.
    led->SetLedOn(true);
    auto* label = new QLabel("LED on while Talk is held", &intercom);
    label->setGeometry(10, 100, 190, 20);
    intercom.show();

    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    const int result = app.exec();
    // With an error code the removal does not throw, so a leftover folder cannot change the exit
    // status.
    std::error_code error;
    fs::remove_all(root, error);
    return result;
}
