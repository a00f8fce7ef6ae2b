/*
 * Edits the tone steps of a custom paging format as a six-column list, with one set of edits for
 * the selected step. OnStepSelect copies that step into m_pWorkStep and LoadRow shows the copy.
 * ApplyStepEdit limits a finished edit, takes it into the copy, redraws the row and writes the
 * step to the format at once, before any save. ApplyStepCount adds steps directly and leaves
 * cutting to TrimSteps. m_nSelected names the step m_pWorkStep was copied from, so the two must
 * change together. OnSaved checks the edits, then takes whatever is still pending.
 */
#include "editor/pages/function/CFormatCustomPage.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "editor/pages/engine/NumberText.h"
#include "model/functions/CEncoderFormatCustom.h"
#include "model/functions/CEncoderToneStep.h"

namespace {

// One edit of the selected step with the limits ApplyStepEdit holds it to. The duration has no
// member pointer because it is a 16-bit integer, not a float; its upper limit of 60000 still fits.
struct CStepEdit {
    int id;
    float CEncoderToneStep::*member;  // null for the duration
    double low;
    double high;
};

constexpr CStepEdit kStepEdits[] = {
    {CFormatCustomPage::kFrequency1Id, &CEncoderToneStep::m_fFrequency1, 0, 3200},
    {CFormatCustomPage::kFrequency2Id, &CEncoderToneStep::m_fFrequency2, 0, 3200},
    {CFormatCustomPage::kLevel1Id, &CEncoderToneStep::m_fLevel1, -35, 0},
    {CFormatCustomPage::kLevel2Id, &CEncoderToneStep::m_fLevel2, -35, 0},
    {CFormatCustomPage::kDurationId, nullptr, 0, 60000},
};

const CStepEdit* FindStepEdit(int id) {
    for (const CStepEdit& edit : kStepEdits) {
        if (edit.id == id) {
            return &edit;
        }
    }
    return nullptr;
}

QString Printed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return QString::fromLatin1(text);
}

}  // namespace

// Defaulted here, where CEncoderToneStep is a complete type, as deleting m_pWorkStep requires.
CFormatCustomPage::~CFormatCustomPage() = default;

CEncoderFormatCustom* CFormatCustomPage::Custom() const {
    // Null when the page has no format or one of another type; callers have to test for it.
    return dynamic_cast<CEncoderFormatCustom*>(Format());
}

QTreeWidget* CFormatCustomPage::List() const {
    return ControlAs<QTreeWidget>(kListId);
}

std::string CFormatCustomPage::StepRowText(int index, const CEncoderToneStep* step) {
    // A missing step is shown as a default one, so the list keeps a row for it.
    const CEncoderToneStep zeros;
    const CEncoderToneStep& shown = step != nullptr ? *step : zeros;
    char text[128];
    // The tabs are what FormatStepRow splits the row at, so the five of them must match the six
    // columns. Steps are numbered from 1: index 0 prints as "  1".
    std::snprintf(text, sizeof text, "%3d\t%7.2f\t%5.2f\t%7.2f\t%5.2f\t%4u", index + 1,
                  static_cast<double>(shown.m_fFrequency1), static_cast<double>(shown.m_fLevel1),
                  static_cast<double>(shown.m_fFrequency2), static_cast<double>(shown.m_fLevel2),
                  static_cast<unsigned>(shown.m_wDuration));
    return text;
}

void CFormatCustomPage::OnControlsMade() {
    CEncoderFormatBasePage::OnControlsMade();
    QTreeWidget* list = List();
    list->setColumnCount(6);
    list->setHeaderLabels({QStringLiteral("Step"), QStringLiteral("Tone 1"), QStringLiteral("Level 1"),
                           QStringLiteral("Tone 2"), QStringLiteral("Level 2"), QStringLiteral("Duration")});
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { OnStepSelect(); });
    for (const CStepEdit& step : kStepEdits) {
        const int id = step.id;
        connect(ControlAs<QLineEdit>(id), &QLineEdit::editingFinished, this,
                [this, id] { ApplyStepEdit(id); });
    }
    connect(ControlAs<QLineEdit>(kStepCountId), &QLineEdit::editingFinished, this,
            [this] { OnStepCountChange(); });
    CEncoderFormatCustom* custom = Custom();
    if (custom == nullptr) {
        return;
    }
    SetTabStops();
    auto& steps = custom->m_toneSteps;
    // At least one step must exist, since steps[0] is read below and row 0 is selected.
    if (steps.empty()) {
        steps.push_back(std::make_unique<CEncoderToneStep>());
    }
    ControlAs<QLineEdit>(kStepCountId)->setText(QString::number(steps.size()));
    for (size_t i = 0; i < steps.size(); ++i) {
        FormatStepRow(static_cast<int>(i), steps[i].get());
    }
    ShowTotalDuration();
    m_pWorkStep = std::make_unique<CEncoderToneStep>(steps[0].get());
    // Reset so that OnStepSelect does not take row 0 for the step already loaded and return early.
    m_nSelected = -1;
    SelectRow(0);
    // Called by hand, because SelectRow blocks the list's signals.
    OnStepSelect();
}

void CFormatCustomPage::SetTabStops() {
    // The five tab stops are u*7/2, u*17/2 ... u*47/2 with u the horizontal
    // dialog unit in pixels, counted in quarters of a character (u/4 pixels
    // each), so they grow with the square of the font's width.
    const QFontMetrics metrics(List()->font());
    // The average letter width, rounded to the nearest pixel: 52 letters 364 pixels wide give 364
    // / 26 = 14, then (14 + 1) / 2 = 7.
    const int unit =
        (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
             26 +
         1) /
        2;
    int previous = 0;
    for (int column = 0; column < 5; ++column) {
        // Integer division after each step, left to right. With a unit of 7 the first stop is 49 /
        // 2 = 24, times 7 = 168, / 4 = 42; the second is 103, so column 1 is 61 wide.
        const int stop = unit * (7 + 10 * column) / 2 * unit / 4;
        List()->setColumnWidth(column, stop - previous);
        previous = stop;
    }
    // Room for every column and a few rows.
    List()->setMinimumSize(previous + unit * 8, metrics.height() * 9);
}

void CFormatCustomPage::SelectRow(int index) {
    QTreeWidget* list = List();
    if (QTreeWidgetItem* item = list->topLevelItem(index)) {
        // Blocked so that selecting by program does not run OnStepSelect; callers that want the
        // step loaded call it themselves.
        const QSignalBlocker block(list);
        list->setCurrentItem(item);
        item->setSelected(true);
    }
}

void CFormatCustomPage::FormatStepRow(int index, const CEncoderToneStep* step) {
    QTreeWidget* list = List();
    if (list == nullptr || index < 0) {
        return;
    }
    const QString row = QString::fromLatin1(StepRowText(index, step).c_str());
    // Taking the row out can change the selection, which would otherwise load another step in the
    // middle of an edit.
    const QSignalBlocker block(list);
    if (index < list->topLevelItemCount()) {
        delete list->takeTopLevelItem(index);
    }
    auto* item = new QTreeWidgetItem(row.split(QLatin1Char('\t')));
    // The whole row, tabs and all.
    item->setData(0, Qt::UserRole, row);
    // An index past the end appends. A replaced row comes back unselected, so ApplyStepEdit
    // selects it again.
    list->insertTopLevelItem(std::min(index, list->topLevelItemCount()), item);
}

long CFormatCustomPage::GetTotalDuration() const {
    long total = 0;
    if (const CEncoderFormatCustom* custom = Custom()) {
        // Summed from the format's steps, not from the list, so a change must reach the format
        // before the total is shown.
        for (const auto& step : custom->m_toneSteps) {
            total += step != nullptr ? step->m_wDuration : 0;
        }
    }
    return total;
}

void CFormatCustomPage::ShowTotalDuration() {
    if (auto* total = ControlAs<QLabel>(kTotalId)) {
        total->setText(QString::number(GetTotalDuration()) + QStringLiteral(" ms"));
    }
}

void CFormatCustomPage::OnStepSelect() {
    CEncoderFormatCustom* custom = Custom();
    QTreeWidget* list = List();
    if (custom == nullptr || list == nullptr || custom->m_toneSteps.empty()) {
        return;
    }
    const QList<QTreeWidgetItem*> chosen = list->selectedItems();
    if (chosen.isEmpty()) {
        return;
    }
    int row = list->indexOfTopLevelItem(chosen.front());
    // Loading the same step again would throw away the working copy.
    if (row == m_nSelected) {
        return;
    }
    const int last = static_cast<int>(custom->m_toneSteps.size()) - 1;
    // The list may have more rows than there are steps; such a row falls back to the last step.
    if (row > last) {
        row = last;
        SelectRow(row);
    }
    m_nSelected = row;
    // Replaced before UpdateData, as LoadRow reads the edits' values from this copy.
    m_pWorkStep = std::make_unique<CEncoderToneStep>(custom->m_toneSteps[static_cast<size_t>(row)].get());
    UpdateData(false);
}

void CFormatCustomPage::LoadRow(const CPageRow& row) {
    // The step count (edit 8057) is shown when the page is made and when a
    // count is entered, never by a load: a load while steps are being cut
    // would show the count before the cut.
    const CStepEdit* edit = FindStepEdit(row.id);
    if (edit == nullptr || m_pWorkStep == nullptr) {
        CEncoderFormatBasePage::LoadRow(row);
        return;
    }
    const std::string text = edit->member != nullptr ? FormatShortestFloat((*m_pWorkStep).*(edit->member))
                                                     : std::to_string(m_pWorkStep->m_wDuration);
    ControlAs<QLineEdit>(row.id)->setText(QString::fromStdString(text));
}

void CFormatCustomPage::ApplyStepEdit(int id) {
    const CStepEdit* step = FindStepEdit(id);
    CEncoderFormatCustom* custom = Custom();
    auto* edit = ControlAs<QLineEdit>(id);
    if (step == nullptr || custom == nullptr || edit == nullptr || m_pWorkStep == nullptr ||
        m_nSelected < 0) {
        return;
    }
    // Text that is no number counts as the lower limit, so "abc" in a level edit becomes -35.
    double value =
        ParseStrictNumber(edit->text().left(kNumberReadLength).trimmed().toStdString()).value_or(step->low);
    // NaN needs its own test, since comparisons with it are false and it would pass both limits. A
    // frequency of 5000 becomes 3200, a level of 3 becomes 0.
    value = std::isnan(value) || value < step->low ? step->low : std::min(value, step->high);
    if (step->member != nullptr) {
        edit->setText(Printed("%.2f", value));
        const auto taken = static_cast<float>(value);
        // Compared as float, the type stored; a double such as 0.1 would differ from its own
        // stored float and always look changed.
        if (taken == (*m_pWorkStep).*(step->member)) {
            return;
        }
        (*m_pWorkStep).*(step->member) = taken;
    } else {
        // Fractions are dropped: 12.9 becomes 12.
        const auto taken = static_cast<uint16_t>(std::trunc(value));
        edit->setText(QString::number(taken));
        if (taken == m_pWorkStep->m_wDuration) {
            return;
        }
        m_pWorkStep->m_wDuration = taken;
    }
    FormatStepRow(m_nSelected, m_pWorkStep.get());
    SelectRow(m_nSelected);
    auto& steps = custom->m_toneSteps;
    const auto at = static_cast<size_t>(m_nSelected);
    if (at < steps.size()) {
        // A missing step gets its object only once a value really changes.
        if (steps[at] == nullptr) {
            steps[at] = std::make_unique<CEncoderToneStep>();
        }
        steps[at]->CopyFrom(*m_pWorkStep);
    }
    if (step->member == nullptr) {
        ShowTotalDuration();
    }
}

void CFormatCustomPage::OnStepCountChange() {
    ApplyStepCount(false);
}

void CFormatCustomPage::ApplyStepCount(bool trimAtOnce) {
    CEncoderFormatCustom* custom = Custom();
    auto* edit = ControlAs<QLineEdit>(kStepCountId);
    if (custom == nullptr || edit == nullptr) {
        return;
    }
    auto& steps = custom->m_toneSteps;
    const auto entered = ParseStrictInteger(edit->text().trimmed().toStdString());
    if (!entered) {
        // Unreadable text puts the present count back and changes no steps.
        edit->setText(QString::number(steps.size()));
        return;
    }
    // Clamped while still 64 bits wide, so a huge entry cannot wrap when narrowed to int.
    const int count = static_cast<int>(std::clamp<int64_t>(*entered, 1, kMaxSteps));
    edit->setText(QString::number(count));
    // Set even when the count equals the present one, because a queued TrimSteps reads it later.
    // With 8 steps, entering 3 and then 8 before the trim runs cuts nothing.
    m_nNewCount = count;
    const int current = static_cast<int>(steps.size());
    if (count == current) {
        return;
    }
    if (count < current) {
        if (trimAtOnce) {
            TrimSteps();
        } else {
            // Queued so that rows are removed only after the edit's signal handling, and any
            // selection change that goes with it, has finished.
            QMetaObject::invokeMethod(
                this, [this] { TrimSteps(); }, Qt::QueuedConnection);
        }
        return;
    }
    for (int i = current; i < count; ++i) {
        steps.push_back(std::make_unique<CEncoderToneStep>());
        FormatStepRow(i, steps.back().get());
    }
}

void CFormatCustomPage::TrimSteps() {
    CEncoderFormatCustom* custom = Custom();
    QTreeWidget* list = List();
    if (custom == nullptr || list == nullptr || m_nNewCount < 1) {
        return;
    }
    // Brings m_nSelected in line with the list before it is compared with the new count.
    OnStepSelect();
    // The selection moves off a step about to be cut while that step still exists: cutting 8 steps
    // to 3 with row 5 selected moves it to row 2.
    if (m_nSelected >= m_nNewCount) {
        SelectRow(m_nNewCount - 1);
        OnStepSelect();
    }
    auto& steps = custom->m_toneSteps;
    {
        const QSignalBlocker block(list);
        while (list->topLevelItemCount() > m_nNewCount) {
            delete list->takeTopLevelItem(list->topLevelItemCount() - 1);
        }
    }
    // Only ever shrinks; resizing upward would add null steps.
    if (steps.size() > static_cast<size_t>(m_nNewCount)) {
        steps.resize(static_cast<size_t>(m_nNewCount));
    }
    ShowTotalDuration();
}

bool CFormatCustomPage::OnSaved() {
    CEncoderFormatCustom* custom = Custom();
    if (custom == nullptr || m_pWorkStep == nullptr) {
        return true;
    }
    // The common level, then each step value as a number, as a user who
    // confirmed the page from inside an edit would have them checked.
    const auto level = ReadNumber(kLevel1Id, -35, 0);
    if (!level) {
        return false;
    }
    // Only checks that each edit holds a number, hence the wide ranges; ApplyStepEdit applies the
    // real limits by clamping.
    for (const CStepEdit& step : kStepEdits) {
        if (step.member == nullptr ? !ReadInteger(step.id, INT32_MIN, INT32_MAX)
                                   : !ReadNumber(step.id, -DBL_MAX, DBL_MAX)) {
            return false;
        }
    }
    // Stored only after the checks above, so a refused save leaves the common level as it was.
    custom->m_fLevel = static_cast<float>(*level);
    // Values typed but not yet taken (the page was confirmed without leaving
    // the edit) are taken now rather than lost.
    for (const CStepEdit& step : kStepEdits) {
        ApplyStepEdit(step.id);
    }
    // Trimmed at once, since a queued trim would run only after the save had returned with the
    // extra steps still in place.
    ApplyStepCount(true);
    return true;
}
