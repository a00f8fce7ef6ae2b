/*
 * Shows the steps of a macro as selectable lines and turns button clicks into edits of them. The
 * constructor lays out the controls, opens m_list and fills the widget; after that a click passes
 * the selected row numbers from Chosen to m_list, and Refill rebuilds the widget from its lines.
 * Row numbers must therefore keep matching the order of m_list.Lines(). Finish and done share
 * m_finished so that m_list is closed once, and Run returns the result that Close gave.
 */
#include "runtime/ui/dialogs/CMacroListDlg.h"

#include <algorithm>
#include <string>

#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>

#include "platform/CMessageBox.h"
#include "platform/Cp1252.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/CTabStopDelegate.h"
#include "widgets/ParentedDialog.h"

namespace {

// The widest character the list can show (the single-byte code page's).
int WidestCharacter(const QFontMetrics& metrics) {
    int widest = 0;
    for (int code = 0x20; code <= 0xFF; ++code) {
        // 0x7F to 0x9F are control codes in Unicode, not printable characters, so their widths are
        // left out.
        if (code >= 0x7F && code < 0xA0) {
            continue;
        }
        widest = std::max(widest, metrics.horizontalAdvance(QChar(code)));
    }
    return widest;
}

}  // namespace

CMacroListDlg::CMacroListDlg(COpfnMacroArray& steps, COpfnMacroArray& recorder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint), m_list(steps, recorder) {
    setObjectName(QString::number(IDD));
    const CDialogUnits units(8);
    units.SetUp(*this, 262, 150);
    m_pList = AddControl<QListWidget>(this, "1000");
    units.Place(*m_pList, 7, 7, 186, 136);
    m_pList->setSelectionMode(QAbstractItemView::MultiSelection);
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // One tab stop at 30 quarters of the widest character, in dialog units.
    const QFontMetrics metrics(m_pList->font());
    m_baseUnit = metrics.averageCharWidth();
    m_tabUnits = WidestCharacter(metrics) * 30 / 4;
    m_tabPixels = m_tabUnits * m_baseUnit / 4;
    auto* lines = new CTabStopDelegate(
        [this](const QStyleOptionViewItem&) { return QList<qreal>{static_cast<qreal>(m_tabPixels)}; },
        m_pList);
    // Read through a lambda because m_extent is still 0 here and grows as Refill measures the
    // lines.
    lines->SetLineWidth([this] { return m_extent; });
    m_pList->setItemDelegate(lines);

    struct Button {
        const char* id;
        const char* text;
        int y;
    };
    constexpr Button kButtons[] = {
        {"1", "OK", 7},
        {"3", "Start List", 25},
        {"4", "Insert Above", 51},
        {"5", "Insert Below", 69},
        {"1004", "Select All", 95},
        {"6", "Delete", 113},
    };
    for (const Button& b : kButtons) {
        auto* button = AddControl<QPushButton>(this, b.id, QString::fromLatin1(b.text));
        units.Place(*button, 200, b.y, 55, 14);
        button->setAutoDefault(false);
    }
    auto click = [this](const char* id, auto action) {
        connect(findChild<QPushButton*>(QLatin1String(id)), &QPushButton::clicked, this, action);
    };
    findChild<QPushButton*>(QStringLiteral("1"))->setDefault(true);
    click("1", [this] { Finish(false); });
    click("3", [this] { Finish(true); });
    click("4", [this] {
        // A false result skips the refill, which would drop the selection along with the old
        // items.
        if (m_list.InsertAbove(Chosen())) {
            Refill();
        }
    });
    click("5", [this] {
        if (m_list.InsertBelow(Chosen())) {
            Refill();
        }
    });
    click("1004", [this] { m_pList->selectAll(); });
    click("6", [this] {
        m_list.Delete(Chosen());
        Refill();
    });

    m_list.Open();
    Refill();
}

void CMacroListDlg::Refill() {
    m_pList->clear();
    for (const std::string& line : m_list.Lines()) {
        const size_t tab = line.find('\t');
        const size_t second = tab == std::string::npos ? 0 : line.size() - tab - 1;
        // Only the text after the tab is counted, at the average width: with m_baseUnit 6 and
        // m_tabUnits 90, 10 characters give 10 * 6 + 90 * 4 = 420, and a line without a tab gives
        // 360. The maximum is kept across refills, so deleting a long line does not narrow the
        // extent.
        m_extent = std::max(m_extent, static_cast<int>(second) * m_baseUnit + m_tabUnits * 4);
        m_pList->addItem(QString::fromStdString(Cp1252ToUtf8(line)));
    }
}

std::vector<int> CMacroListDlg::Chosen() const {
    std::vector<int> rows;
    for (int row = 0; row < m_pList->count(); ++row) {
        if (m_pList->item(row)->isSelected()) {
            rows.push_back(row);
        }
    }
    return rows;
}

void CMacroListDlg::Finish(bool startList) {
    // The flag keeps a later done() from closing m_list a second time.
    m_finished = true;
    m_result = m_list.Close(startList);
    QDialog::done(m_result);
}

void CMacroListDlg::done(int code) {
    // Closed another way (Escape, the window's close): as OK, so the
    // recorded steps are not offered again to the next macro.
    if (!m_finished) {
        m_finished = true;
        m_result = m_list.Close(false);
    }
    QDialog::done(code);
}

int CMacroListDlg::Run(COpfnMacroArray& steps, COpfnMacroArray& recorder, QWidget* parent) {
    return CMessageBox::RunModal(IDD, "", CMacroList::kOk, [&] {
        CParentedDialog<CMacroListDlg> dialog(steps, recorder, parent);
        // The code from Exec is not used: Escape ends with Qt's reject code, while the outcome for
        // the caller is in m_result.
        dialog.Exec();
        CMacroListDlg* shown = dialog.Get();
        return shown != nullptr ? shown->GetResult() : CMacroList::kOk;
    });
}
