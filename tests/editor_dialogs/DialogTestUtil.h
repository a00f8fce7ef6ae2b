#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <QString>
#include <QWidget>

#include "platform/CMessageBox.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/ScriptedMessageBoxes.h"

// A control of a dialog by its id; fails the test naming a missing one.
template <class W>
W* Control(QWidget* dialog, const char* id) {
    W* w = dialog->findChild<W*>(QLatin1String(id));
    EXPECT_NE(w, nullptr) << "no control " << id;
    return w;
}

// A fresh root with a groups folder, its message boxes answered by script.
class CDialogRootTest : public testing::Test {
protected:
    CDialogRootTest();
    std::filesystem::path Groups() const { return m_root / "GROUPS"; }
    // Writes a screen file of the given bytes in a group (made when missing).
    std::filesystem::path AddScreen(const std::string& group, const std::string& name,
                                    const std::string& bytes = "screen");

    CTempDir m_root;
    CRootFolderGuard m_guard{m_root.Path()};
    std::shared_ptr<CScriptedMessageBoxHost> m_boxes = MakeScriptedMessageBoxHost();
    CMessageBox::Scope m_scope{m_boxes};
};
