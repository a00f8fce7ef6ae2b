#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include "editor/pages/cards/CCardSetupSheet.h"
#include "editor/pages/cards/CCopySettingsDialog.h"
#include "editor/pages/engine/CTablePage.h"
#include "platform/FileSystem.h"
#include "tests/editor_pages/PagesFixture.h"
#include "tests/support/CClockGuard.h"

// One edit's bounds: a value taken, one just outside refused with the message.
struct CEditBound {
    int page;
    int id;
    const char* taken;
    const char* refused;
    std::string message;
};

// The "Copy Settings" dialog the next "Copy/Paste" opens copies the card of
// source row onto the card of destination row (rows of its sorted lists)
// and is closed.
inline void CopyOnNextDialog(int source, int destination) {
    QTimer::singleShot(0, [source, destination] {
        auto* dialog = dynamic_cast<CCopySettingsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QListWidget*>(QStringLiteral("590"))->item(source)->setSelected(true);
        dialog->findChild<QListWidget*>(QStringLiteral("596"))->item(destination)->setSelected(true);
        dialog->OnCopy();
        dialog->reject();
    });
}

// A card setup sheet of type TSheet (made from the parent, the editor's map
// and the request) on a working copy of the editor's map, with the clock
// fixed, and the moves a user makes on its pages.
template <class TSheet>
class CCardSheetTest : public CPagesTest {
protected:
    static constexpr int64_t kNow = 1772600767;

    CCardSheetTest() { std::filesystem::create_directories(CQelMap::SystemMapPath().parent_path()); }

    static std::vector<uint8_t> Bytes(const std::filesystem::path& path) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
        return bytes;
    }
    static void LeaveControl(QWidget* control) {
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(control, &event);
    }

    // The editor's card of a class by name.
    template <class TCard>
    TCard* Card(const std::string& name) const {
        return dynamic_cast<TCard*>(m_map.m_qelInfo.LookupCard(name));
    }
    // The sheet's card of a class by name.
    template <class TCard>
    TCard* Work(const std::string& name) const {
        return dynamic_cast<TCard*>(m_work.m_qelInfo.LookupCard(name));
    }
    TSheet& Open(const std::string& selected) {
        m_work.CopyFrom(m_map);
        m_sheet = MakeSheet(CCardSheetRequest{&m_work, selected});
        m_sheet->show();
        return *m_sheet;
    }
    // A sheet whose caption is the caller's makes it here.
    virtual std::unique_ptr<TSheet> MakeSheet(const CCardSheetRequest& request) {
        if constexpr (std::is_constructible_v<TSheet, QWidget*, CQelMap&, const CCardSheetRequest&>) {
            return std::make_unique<TSheet>(nullptr, m_map, request);
        } else {
            return nullptr;
        }
    }
    CTablePage* Show(int page) {
        EXPECT_TRUE(m_sheet->SetActivePage(page)) << page;
        return dynamic_cast<CTablePage*>(m_sheet->GetPage(page));
    }
    template <class W>
    W* On(int page, int id) {
        return Control<W>(Show(page), id);
    }
    void Choose(int page, int id, const QString& text) {
        auto* combo = On<QComboBox>(page, id);
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    void Type(int page, int id, const QString& text) {
        auto* edit = On<QLineEdit>(page, id);
        edit->setText(text);
        emit edit->textEdited(text);
    }
    // Opens the sheet, shows every card page and ends it; then again and
    // ends it with OK: the map as saved.
    void VisitAll(const std::string& selected, bool ok) {
        Open(selected);
        for (int page = 0; page + 1 < m_sheet->GetPageCount(); ++page) {
            Show(page);
        }
        (ok ? m_sheet->OkButton() : m_sheet->CancelButton())->click();
    }

    // A value at a bound of a page's edit is taken; one just outside is
    // refused with the message, and the edit gets the taken value back.
    void ExpectBound(int pageIndex, int id, const char* taken, const char* refused,
                     const std::string& message) {
        SCOPED_TRACE(id);
        auto* edit = On<QLineEdit>(pageIndex, id);
        CTablePage* page = Show(pageIndex);
        edit->setText(QString::fromLatin1(taken));
        EXPECT_TRUE(page->OnKillActive()) << taken;
        EXPECT_TRUE(TakeMessages().empty());
        edit->setText(QString::fromLatin1(refused));
        m_boxes->SetNextAnswer(IDOK);
        EXPECT_FALSE(page->OnKillActive()) << refused;
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{message});
        edit->setText(QString::fromLatin1(taken));
    }
    void ExpectBounds(std::span<const CEditBound> bounds) {
        for (const CEditBound& b : bounds) {
            ExpectBound(b.page, b.id, b.taken, b.refused, b.message);
        }
    }
    // The controls of a page that its frame captioned so holds, in order;
    // fails naming a missing frame or a control outside it.
    void ExpectFramed(int page, const char* caption, std::initializer_list<int> ids) {
        SCOPED_TRACE(caption);
        const QGroupBox* frame = nullptr;
        for (const QGroupBox* box : Show(page)->template findChildren<QGroupBox*>()) {
            if (box->title() == QString::fromLatin1(caption)) {
                frame = box;
            }
        }
        ASSERT_NE(frame, nullptr);
        for (const int id : ids) {
            const QWidget* control = Control<QWidget>(Show(page), id);
            EXPECT_TRUE(control != nullptr && control->parentWidget() == frame) << id;
        }
    }

    // The editor's map saved as it is: Cancel after showing every page
    // writes nothing, OK after showing them writes the same bytes.
    void ExpectUneditedOkKeepsTheMap(const std::string& selected) {
        const std::filesystem::path before = m_root.Path() / "before.dat";
        ASSERT_TRUE(m_map.Save(before));
        VisitAll(selected, false);
        EXPECT_FALSE(std::filesystem::exists(CQelMap::SystemMapPath()));
        VisitAll(selected, true);
        EXPECT_FALSE(m_sheet->isVisible());
        EXPECT_EQ(Bytes(before), Bytes(CQelMap::SystemMapPath()));
    }

    // The settings of D's field table (numbered from 1) that no bound
    // control of the open sheet's pages edits.
    template <class D>
    std::vector<size_t> FieldsWithoutControl() const {
        const auto fields = D::Fields();
        std::vector<bool> covered(fields.size(), false);
        for (int i = 0; i < m_sheet->GetPageCount(); ++i) {
            const auto* page = dynamic_cast<const CTablePage*>(m_sheet->GetPage(i));
            for (const CPageRow& row : page != nullptr ? page->PageTable().rows : std::vector<CPageRow>()) {
                D changed;
                const D plain;
                row.field.SetInteger(&changed, 7);
                row.field.SetReal(&changed, 7.5);
                row.field.SetText(&changed, "x");
                for (size_t f = 0; f < fields.size(); ++f) {
                    covered[f] = covered[f] || !FieldsEqual<D>(changed, plain, fields.subspan(f, 1));
                }
            }
        }
        std::vector<size_t> missing;
        for (size_t f = 0; f < fields.size(); ++f) {
            if (!covered[f]) {
                missing.push_back(f + 1);
            }
        }
        return missing;
    }

    CClockGuard m_clock{0, kNow};
    CQelMap m_work;
    std::unique_ptr<TSheet> m_sheet;
};
