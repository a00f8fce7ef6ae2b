#pragma once

#include <filesystem>
#include <utility>

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include "editor/pages/cards/CCardSheetRequest.h"
#include "model/sysmap/CQelMap.h"
#include "platform/CMessageBox.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/ScriptedMessageBoxes.h"

// Opens a card's setup sheet (TSheet, made from the caption when it takes
// one, the parent, the editor's map and the request) on a working copy of
// the root's system map, types a value into an edit of one of its pages and
// ends the sheet with OK, which saves the map as the editor does.
template <class TSheet, class... TCaption>
void SetInTheSheet(const std::filesystem::path& root, const char* card, int page, int id, const char* value,
                   TCaption&&... caption) {
    const CRootFolderGuard guard(root);
    const CMessageBox::Scope boxes(MakeScriptedMessageBoxHost());
    CQelMap map;
    ASSERT_TRUE(map.Load(CQelMap::SystemMapPath()));
    CQelMap working;
    working.CopyFrom(map);
    TSheet sheet(std::forward<TCaption>(caption)..., nullptr, map, CCardSheetRequest{&working, card});
    sheet.show();
    ASSERT_EQ(sheet.CardName(), card);
    ASSERT_TRUE(sheet.SetActivePage(page));
    auto* edit = sheet.GetPage(page)->template findChild<QLineEdit*>(QString::number(id));
    ASSERT_NE(edit, nullptr);
    edit->setText(QString::fromLatin1(value));
    sheet.OkButton()->click();
    ASSERT_FALSE(sheet.isVisible());
}

// Picks the text in a page's combo box as the user does: the choice made and
// the combo's "activated" signal sent.
inline void ChooseInCombo(QWidget* page, int id, const char* text) {
    auto* combo = page->findChild<QComboBox*>(QString::number(id));
    ASSERT_NE(combo, nullptr) << id;
    const int index = combo->findText(QString::fromLatin1(text));
    ASSERT_GE(index, 0) << text;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}
