#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "editor/pages/function/CFunctionSheet.h"
#include "editor/pages/function/CPageServices.h"
#include "model/functions/COpfnMacroArray.h"
#include "model/hints/CHintInfo.h"
#include "model/keys/CKelvoKey.h"
#include "model/screens/CGroupInfo.h"
#include "model/sidefiles/CEFJDatabase.h"
#include "model/sysmap/CQelMap.h"
#include "platform/CMessageBox.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/ScriptedMessageBoxes.h"

class CTablePage;

// A control of a page or sheet by its id; fails the test naming a missing one.
template <class W>
W* Control(const QWidget* parent, int id) {
    W* w = parent->findChild<W*>(QString::number(id));
    EXPECT_NE(w, nullptr) << "no control " << id;
    return w;
}

// Clicks a button of a page that opens a modal dialog of class D; `play`
// runs on the dialog once it is up, and a dialog still open afterwards is
// cancelled. Without a dialog of that class up, `play` does not run.
template <class D>
void PressWithDialog(QWidget* page, int button, const std::function<void(D&)>& play) {
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        play(*dialog);
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    timer.start(0);
    Control<QPushButton>(page, button)->click();
}

// A fresh root folder, a card cage map, the editor's groups and hints, and
// message boxes answered by script; runs function sheets modally with a
// script that plays the user.
class CPagesTest : public testing::Test {
public:
    // A key of the type with a new function object and the type's name.
    static std::unique_ptr<CKelvoKey> MakeKey(int type);

protected:
    CPagesTest();

    // Runs the key's sheet; the script runs once the sheet is up and ends it
    // (a sheet still open afterwards is cancelled). The factory's result.
    int Run(CKelvoKey& key, const std::function<void(CFunctionSheet&)>& script);
    // Adds a card of a type to the map under a name.
    void AddCard(const std::string& name, int32_t type, uint16_t cage, uint16_t slot);
    // Queues OK as the answer to the next `count` messages.
    void AnswerOk(int count = 1) {
        for (int i = 0; i < count; ++i) {
            m_boxes->SetNextAnswer(IDOK);
        }
    }
    // The messages shown since the last call.
    std::vector<std::string> TakeMessages();
    // The page the sheet shows, made.
    static CTablePage* ActivePage(CFunctionSheet& sheet);

    CTempDir m_root;
    CRootFolderGuard m_guard{m_root.Path()};
    std::shared_ptr<CScriptedMessageBoxHost> m_boxes = MakeScriptedMessageBoxHost();
    CMessageBox::Scope m_scope{m_boxes};
    CQelMap m_map;
    CHintInfo m_hints;
    std::string m_workGroup;
    std::string m_runGroup;
    CGroupInfo m_groups;
    COpfnMacroArray m_steps;
    CEFJDatabase m_efj;
    CPageServices m_services;
    size_t m_seenMessages = 0;
};
