/*
 * Turns a page table into live controls and moves values between them and the object's fields.
 * OnInitDialog walks the rows once, has MakeControl build each control, places it in a grid, then
 * runs OnControlsMade and the first load. UpdateData walks the same rows to load or save:
 * LoadBound and SaveBound serve rows with a bound field, LoadRow and SaveRow the others. The map
 * m_controls ties an id to its widget in all later steps, so it must be filled before any load or
 * save. What the user changes reaches derived pages through OnControlEvent.
 */
#include "editor/pages/engine/CTablePage.h"

#include <cfloat>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/pages/engine/ComboList.h"
#include "editor/pages/engine/Cp1252Validator.h"
#include "editor/pages/engine/DtmfFilter.h"
#include "editor/pages/engine/NumberText.h"
#include "editor/pages/engine/PageMessages.h"
#include "editor/pages/engine/PageText.h"
#include "platform/Cp1252.h"
#include "widgets/AddControl.h"

namespace {

// The object name is the id in decimal, so 1005 becomes "1005". FilterDtmfDigits searches by the
// same text, so the two must stay alike.
QString IdName(int id) {
    return QString::number(id);
}

// These kinds get a QLineEdit in MakeControl, and LoadBound and SaveBound cast to that type by
// kind without a check. A new edit kind has to be added here as well.
bool IsEdit(ERowKind kind) {
    return kind == ERowKind::intEdit || kind == ERowKind::realEdit || kind == ERowKind::textEdit;
}

bool IsCombo(ERowKind kind) {
    return kind == ERowKind::indexCombo || kind == ERowKind::codedCombo || kind == ERowKind::textCombo ||
           kind == ERowKind::targetCombo;
}

}  // namespace

// The table is held by reference and read again on every load and save, so it must outlive the
// page.
CTablePage::CTablePage(const CPageTable& pageTable)
    : CPropertyPage(pageTable.dialogId, QString::fromLatin1(pageTable.caption)), m_pageTable(pageTable) {}

// Group frames are not in the map, so their ids give null. When two rows share an id, the row made
// later is the one found.
QWidget* CTablePage::Control(int id) const {
    const auto it = m_controls.find(id);
    return it != m_controls.end() ? it->second : nullptr;
}

// Builds the widget for one row with the page as its parent, connects its user signal and records
// it in m_controls. The signals used (textEdited, activated, clicked) do not fire on setText,
// setCurrentIndex or setChecked, so loading a page does not call OnControlEvent.
QWidget* CTablePage::MakeControl(const CPageRow& row) {
    const QByteArray name = IdName(row.id).toLatin1();
    const QString label = QString::fromLatin1(row.label);
    QWidget* control = nullptr;
    if (IsEdit(row.kind)) {
        auto* edit = AddControl<QLineEdit>(this, name.constData());
        // The pattern also matches an empty text, so the user can clear the field. It leaves no
        // room for a sign or a decimal point.
        if ((row.flags & kRowDigits) != 0) {
            edit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        } else {
            edit->setValidator(new CCp1252Validator(edit));
        }
        // With kRowLengthChecked the edit accepts a longer text, and SaveBound refuses it with a
        // message instead of the typing being cut short here.
        if (row.textLimit > 0 && (row.flags & kRowLengthChecked) == 0) {
            edit->setMaxLength(row.textLimit);
        }
        if ((row.flags & kRowMasked) != 0) {
            edit->setEchoMode(QLineEdit::Password);
        }
        edit->setReadOnly((row.flags & kRowReadOnly) != 0);
        // The lambda runs long after this call has returned, so it captures the id and the flag by
        // value.
        const int id = row.id;
        const bool dtmf = (row.flags & kRowDtmfFilter) != 0;
        connect(edit, &QLineEdit::textEdited, this, [this, id, dtmf] {
            // The filter runs before the event so that the hook reads the text already filtered.
            // Its own setText raises no textEdited, so this does not call itself again.
            if (dtmf) {
                FilterDtmfDigits(this, id);
            }
            OnControlEvent(id);
        });
        control = edit;
    } else if (IsCombo(row.kind)) {
        auto* combo = AddControl<QComboBox>(this, name.constData());
        if ((row.flags & kRowEditable) != 0) {
            combo->setEditable(true);
            // Enter must not add the typed text to the list, and nothing is completed while
            // typing, because saving compares the text exactly as typed with the list's entries.
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setCompleter(nullptr);
            combo->lineEdit()->setValidator(new CCp1252Validator(combo->lineEdit()));
        }
        const bool sorted = (row.flags & kRowSorted) != 0;
        for (const char* choice : row.choices) {
            combo_list::AddString(combo, QString::fromLatin1(choice), sorted);
        }
        for (const CCodeName& code : row.codes) {
            // A null name ends the code table early; the entries after it are not listed.
            if (code.name == nullptr) {
                break;
            }
            combo_list::AddString(combo, QString::fromLatin1(code.name), sorted);
        }
        const int id = row.id;
        connect(combo, &QComboBox::activated, this, [this, id] { OnControlEvent(id); });
        control = combo;
    } else if (row.kind == ERowKind::check) {
        auto* check = AddControl<QCheckBox>(this, name.constData(), label);
        const int id = row.id;
        connect(check, &QCheckBox::clicked, this, [this, id] { OnControlEvent(id); });
        control = check;
    } else if (row.kind == ERowKind::radioGroup) {
        // One row makes several buttons with consecutive ids: row id 1200 with three choices takes
        // 1200, 1201 and 1202. Other rows must not use these ids.
        auto* group = new QGroupBox(label, this);
        auto* buttons = new QVBoxLayout(group);
        for (size_t i = 0; i < row.choices.size(); ++i) {
            const int id = row.id + static_cast<int>(i);
            auto* radio = AddControl<QRadioButton>(group, IdName(id).toLatin1().constData(),
                                                   QString::fromLatin1(row.choices[i]));
            buttons->addWidget(radio);
            m_controls[id] = radio;
            connect(radio, &QRadioButton::clicked, this, [this, id] { OnControlEvent(id); });
        }
        // Returns before the common tail, since m_controls[row.id] already holds the first button.
        // Storing the frame there would make ControlAs<QRadioButton>(row.id) null, and LoadBound
        // and SaveBound use that result unchecked.
        return group;
    } else if (row.kind == ERowKind::radio) {
        auto* radio = AddControl<QRadioButton>(this, name.constData(), label);
        // Consecutive radio rows are one group.
        if (m_pRadioGroup == nullptr) {
            m_pRadioGroup = new QButtonGroup(this);
        }
        m_pRadioGroup->addButton(radio);
        const int id = row.id;
        connect(radio, &QRadioButton::clicked, this, [this, id] { OnControlEvent(id); });
        control = radio;
    } else if (row.kind == ERowKind::button) {
        auto* button = AddControl<QPushButton>(this, name.constData(), label);
        const int id = row.id;
        connect(button, &QPushButton::clicked, this, [this, id] { OnControlEvent(id); });
        control = button;
    } else if (row.kind == ERowKind::list) {
        auto* list = AddControl<QTreeWidget>(this, name.constData());
        list->setRootIsDecorated(false);
        control = list;
    } else if (row.kind == ERowKind::custom) {
        // An override must return a widget, as the result is used at once. The name is set here,
        // so the override need not do it.
        control = MakeCustomControl(row);
        control->setObjectName(QString::fromLatin1(name));
    } else {
        control = AddControl<QLabel>(this, name.constData(), label);
    }
    // Edits were made read-only above, which still lets the text be selected and copied. The other
    // kinds have no such state and are disabled instead.
    if ((row.flags & kRowReadOnly) != 0 && !IsEdit(row.kind)) {
        control->setEnabled(false);
    }
    m_controls[row.id] = control;
    return control;
}

QWidget* CTablePage::MakeCustomControl(const CPageRow& row) {
    return new QLabel(QString::fromLatin1(row.label), this);
}

void CTablePage::OnInitDialog() {
    m_controls.clear();
    m_pRadioGroup = nullptr;
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    // The widget the rows being laid out belong to: the page, or the frame
    // of the group they are in.
    QWidget* holder = this;
    // A line holds a label, the control and its hint; a same-line row goes
    // on in the next columns of the line before.
    int line = -1;
    int column = 0;
    for (const CPageRow& row : m_pageTable.rows) {
        // A row of another kind ends the run of radio buttons. Two radio rows, a label and two
        // more radio rows give two groups that are checked independently.
        if (row.kind != ERowKind::radio) {
            m_pRadioGroup = nullptr;
        }
        if (row.kind == ERowKind::group) {
            // The rows after it go into a grid of their own, framed when
            // the row has a caption.
            grid = new QGridLayout;
            line = -1;
            holder = this;
            if (row.label[0] == '\0') {
                outer->addLayout(grid);
                continue;
            }
            auto* frame = new QGroupBox(QString::fromLatin1(row.label), this);
            // The frame can be found by its object name only, not through Control().
            if (row.id != 0) {
                frame->setObjectName(IdName(row.id));
            }
            frame->setLayout(grid);
            outer->addWidget(frame);
            // Shown at once on a page already up, so its controls can be
            // shown and hidden as the page loads.
            frame->show();
            holder = frame;
            continue;
        }
        // Column 0 is kept for the label of the first row on a line. An edit with label and hint
        // fills columns 0, 1 and 2; a same-line row after it puts its label in column 3 and its
        // control in column 4.
        if ((row.flags & kRowSameLine) == 0 || line < 0) {
            ++line;
            column = 1;
        }
        QWidget* control = MakeControl(row);
        if (holder != this) {
            // A widget given a new parent is hidden until shown again; one
            // the page hid on purpose stays hidden.
            const bool hidden = control->testAttribute(Qt::WA_WState_ExplicitShowHide) && control->isHidden();
            control->setParent(holder);
            control->setVisible(!hidden);
        }
        // These kinds show the caption themselves, so a separate label would repeat it.
        const bool ownsLabel = row.kind == ERowKind::check || row.kind == ERowKind::radioGroup ||
                               row.kind == ERowKind::radio || row.kind == ERowKind::button ||
                               row.kind == ERowKind::label;
        QLabel* label = nullptr;
        if (!ownsLabel && row.label[0] != '\0') {
            label = new QLabel(QString::fromLatin1(row.label), holder);
            grid->addWidget(label, line, column == 1 ? 0 : column++);
        }
        // A list takes two columns, and its hint, if any, goes to the right of both.
        const int span = row.kind == ERowKind::list ? 2 : 1;
        grid->addWidget(control, line, column, 1, span);
        column += span;
        QLabel* hint = nullptr;
        if (row.hint[0] != '\0') {
            hint = new QLabel(QString::fromLatin1(row.hint), holder);
            grid->addWidget(hint, line, column++);
        }
        if ((row.flags & kRowHidden) != 0) {
            // The label and the hint are hidden along with the control. UpdateData does not look
            // at this flag, so a hidden row is still loaded and saved.
            for (QWidget* w : {control, static_cast<QWidget*>(label), static_cast<QWidget*>(hint)}) {
                if (w != nullptr) {
                    w->hide();
                }
            }
        }
    }
    outer->addStretch();
    // The hook has to run first: loading selects entries by text or index, and finds nothing in a
    // list that is not filled yet.
    OnControlsMade();
    UpdateData(false);
}

// Shows one bound field in its control. When the field gives no value, the control stays as it
// was. The casts rely on MakeControl having made the widget type that belongs to the row's kind.
void CTablePage::LoadBound(const CPageRow& row) {
    QWidget* control = Control(row.id);
    switch (row.kind) {
        case ERowKind::intEdit:
            if (const auto value = row.field.GetInteger(m_pObject)) {
                static_cast<QLineEdit*>(control)->setText(QString::number(*value));
            }
            break;
        case ERowKind::realEdit:
            if (const auto value = row.field.GetReal(m_pObject)) {
                // A float is formatted as a float, since the widened value would show digits the
                // user never typed: 0.1f would read 0.10000000149011612 instead of 0.1.
                const std::string text = row.field.IsFloat() ? FormatShortestFloat(static_cast<float>(*value))
                                                             : FormatShortestDouble(*value);
                static_cast<QLineEdit*>(control)->setText(QString::fromStdString(text));
            }
            break;
        case ERowKind::textEdit:
            if (const auto value = row.field.GetText(m_pObject)) {
                static_cast<QLineEdit*>(control)->setText(ShownText(*value));
            }
            break;
        case ERowKind::check:
            if (const auto value = row.field.GetInteger(m_pObject)) {
                static_cast<QCheckBox*>(control)->setChecked(*value != 0);
            }
            break;
        case ERowKind::radioGroup:
            if (const auto value = row.field.GetInteger(m_pObject)) {
                for (size_t i = 0; i < row.choices.size(); ++i) {
                    auto* radio = ControlAs<QRadioButton>(row.id + static_cast<int>(i));
                    // Unchecking one of an exclusive group needs the group let go.
                    radio->setAutoExclusive(false);
                    // A value that matches no index, such as the -1 that SaveBound stores for
                    // none, leaves all the buttons unchecked.
                    radio->setChecked(static_cast<int64_t>(i) == *value);
                    radio->setAutoExclusive(true);
                }
            }
            break;
        case ERowKind::radio:
            if (const auto value = row.field.GetInteger(m_pObject)) {
                auto* radio = static_cast<QRadioButton*>(control);
                QButtonGroup* group = radio->group();
                const bool exclusive = group != nullptr && group->exclusive();
                // An exclusive group refuses to uncheck its checked button, so the rule is lifted
                // for the moment. With radio values 1 and 2, a field holding 5 then clears both
                // buttons.
                if (group != nullptr) {
                    group->setExclusive(false);
                }
                radio->setChecked(*value == row.radioValue);
                if (group != nullptr) {
                    group->setExclusive(exclusive);
                }
            }
            break;
        case ERowKind::indexCombo:
            if (const auto value = row.field.GetInteger(m_pObject)) {
                auto* combo = static_cast<QComboBox*>(control);
                // In a sorted list the position is not the choice's index, so the value goes
                // through the text. Choices "Tone", "Pulse" are listed as Pulse, Tone: value 0
                // means "Tone" and selects position 1. The search ignores case, so choices must
                // differ in more than case.
                if (row.flags & kRowSorted) {
                    const bool known = *value >= 0 && *value < static_cast<int64_t>(row.choices.size());
                    combo_list::SetCurSel(combo, known ? combo_list::FindStringExact(
                                                             combo, QString::fromLatin1(row.choices[*value]))
                                                       : -1);
                } else {
                    // A value past the last entry clears the selection, which is also how a WORD
                    // field's 65535 shows as nothing selected.
                    combo_list::SetCurSel(combo, *value < combo->count() ? static_cast<int>(*value) : -1);
                }
            }
            break;
        case ERowKind::codedCombo:
            if (const auto value = row.field.GetInteger(m_pObject)) {
                auto* combo = static_cast<QComboBox*>(control);
                const std::string name = FindNameByCode(static_cast<int>(*value), row.codes);
                // An empty name has to be caught first: every entry begins with an empty text, so
                // SelectString would take the first one.
                if (name.empty() || combo_list::SelectString(combo, QString::fromStdString(name)) < 0) {
                    combo_list::SetCurSel(combo, -1);
                }
            }
            break;
        case ERowKind::textCombo:
            if (const auto value = row.field.GetText(m_pObject)) {
                auto* combo = static_cast<QComboBox*>(control);
                // No name: the first entry; a name: the first entry that begins with it.
                if (value->empty()) {
                    combo_list::SetCurSel(combo, 0);
                } else if (combo_list::SelectString(combo, ShownText(*value)) < 0) {
                    combo_list::SetCurSel(combo, -1);
                    // An edit field shows a name the list lacks as it is.
                    if (combo->isEditable()) {
                        combo->setEditText(ShownText(*value));
                    }
                }
            }
            break;
        // A bound field on a button, label, list or custom row is passed over here and in
        // SaveBound, and LoadRow and SaveRow are not called for it either. Such a row must be left
        // unbound for the hooks to serve it.
        default:
            break;
    }
}

// Both limits are allowed values. An id without a line edit gives nothing and shows no message.
std::optional<int64_t> CTablePage::ReadInteger(int id, int64_t low, int64_t high) {
    auto* edit = ControlAs<QLineEdit>(id);
    if (edit == nullptr) {
        return std::nullopt;
    }
    const auto value = ParseStrictInteger(edit->text().toStdString());
    if (!value) {
        Refuse(id, page_messages::NotAnInteger());
        return std::nullopt;
    }
    // A number too long for 64 bits comes back from the parser as the nearest limit, so with
    // narrower bounds the user is told the range rather than that the text is no integer.
    if (*value < low || *value > high) {
        Refuse(id, page_messages::IntegerOutOfRange(low, high));
        return std::nullopt;
    }
    return value;
}

std::optional<double> CTablePage::ReadNumber(int id, double low, double high) {
    auto* edit = ControlAs<QLineEdit>(id);
    if (edit == nullptr) {
        return std::nullopt;
    }
    const auto value = ParseStrictNumber(edit->text().toStdString());
    if (!value) {
        Refuse(id, page_messages::NotANumber());
        return std::nullopt;
    }
    // A text such as 1e999 is parsed as infinity and is refused here, as it lies above any finite
    // limit.
    if (*value < low || *value > high) {
        Refuse(id, page_messages::NumberOutOfRange(low, high));
        return std::nullopt;
    }
    return value;
}

// Checks one control and writes its value to the field; false means that the value was refused and
// the message has been shown.
bool CTablePage::SaveBound(const CPageRow& row) {
    QWidget* control = Control(row.id);
    switch (row.kind) {
        case ERowKind::intEdit: {
            // The row's own range replaces the field's limits; it is not combined with them. It
            // must therefore lie within what the field can hold.
            const int64_t low = row.hasRange ? static_cast<int64_t>(row.low) : row.field.Lowest();
            const int64_t high = row.hasRange ? static_cast<int64_t>(row.high) : row.field.Highest();
            const auto value = ReadInteger(row.id, low, high);
            if (!value) {
                return false;
            }
            row.field.SetInteger(m_pObject, *value);
            return true;
        }
        case ERowKind::realEdit: {
            // Checked as a double before a float field is narrowed.
            const double limit = row.field.IsFloat() ? FLT_MAX : DBL_MAX;
            // Without a range of its own a float field refuses 1e39: it fits a double but is above
            // FLT_MAX, about 3.4e38, and would become infinity when narrowed.
            const auto value =
                ReadNumber(row.id, row.hasRange ? row.low : -limit, row.hasRange ? row.high : limit);
            if (!value) {
                return false;
            }
            row.field.SetReal(m_pObject, *value);
            return true;
        }
        case ERowKind::textEdit: {
            const QString text = static_cast<QLineEdit*>(control)->text();
            // The size counts UTF-16 units. A Windows-1252 character is one unit and one stored
            // byte, so the limit also holds for the stored text.
            if (row.textLimit > 0 && text.size() > row.textLimit) {
                return Refuse(row.id, page_messages::TextTooLong(row.textLimit));
            }
            row.field.SetText(m_pObject, Utf8ToCp1252(text.toStdString()));
            return true;
        }
        case ERowKind::check:
            row.field.SetInteger(m_pObject, static_cast<QCheckBox*>(control)->isChecked() ? 1 : 0);
            return true;
        case ERowKind::radioGroup: {
            int64_t checked = -1;
            for (size_t i = 0; i < row.choices.size(); ++i) {
                if (ControlAs<QRadioButton>(row.id + static_cast<int>(i))->isChecked()) {
                    checked = static_cast<int64_t>(i);
                }
            }
            row.field.SetInteger(m_pObject, checked);
            return true;
        }
        case ERowKind::radio:
            // Several radio rows can share one field, so only the checked one writes. If the
            // unchecked ones wrote too, the last row would decide the value. With none checked the
            // field is left alone.
            if (static_cast<QRadioButton*>(control)->isChecked()) {
                row.field.SetInteger(m_pObject, row.radioValue);
            }
            return true;
        case ERowKind::indexCombo: {
            auto* combo = static_cast<QComboBox*>(control);
            int64_t index = combo_list::GetCurSel(combo);
            // With kRowNoneKeeps an empty selection leaves the field untouched; without it, -1 is
            // written.
            if ((row.flags & kRowNoneKeeps) != 0 && index < 0) {
                return true;
            }
            if ((row.flags & kRowSorted) != 0 && index >= 0) {
                // Turns the list position back into the choice's index, the reverse of LoadBound.
                // In the list Pulse, Tone made from "Tone", "Pulse", position 1 gives 0. An entry
                // that is not among the choices stores -1.
                index = -1;
                const QString text = combo->itemText(combo_list::GetCurSel(combo));
                for (size_t i = 0; i < row.choices.size(); ++i) {
                    if (text == QString::fromLatin1(row.choices[i])) {
                        index = static_cast<int64_t>(i);
                    }
                }
            }
            row.field.SetInteger(m_pObject, index);
            return true;
        }
        case ERowKind::codedCombo: {
            const QString text = combo_list::SelectedText(static_cast<QComboBox*>(control));
            row.field.SetInteger(m_pObject, FindCodeByName(text.toStdString(), row.codes));
            return true;
        }
        case ERowKind::textCombo: {
            auto* combo = static_cast<QComboBox*>(control);
            if (!combo->isEditable()) {
                row.field.SetText(m_pObject, Utf8ToCp1252(combo_list::SelectedText(combo).toStdString()));
                return true;
            }
            // The entry typed (in any case), or nothing when the field was
            // emptied; a text that is no entry of the list is not stored and
            // the field keeps its value.
            const QString typed = combo->currentText();
            const int entry = combo_list::FindStringExact(combo, typed);
            if (entry >= 0 || typed.isEmpty()) {
                // The list's spelling is stored, not the user's: typing "alice" for the entry
                // "Alice" stores "Alice".
                const QString taken = entry >= 0 ? combo->itemText(entry) : QString();
                row.field.SetText(m_pObject, Utf8ToCp1252(taken.toStdString()));
            }
            return true;
        }
        default:
            return true;
    }
}

// The direction is the argument: true goes from the controls to the object, false from the object
// to the controls. Until IsMade() holds no row is touched and the call counts as passed, so
// leaving such a page is not refused.
bool CTablePage::UpdateData(bool save) {
    if (!IsMade()) {
        return true;
    }
    for (const CPageRow& row : m_pageTable.rows) {
        if (row.kind == ERowKind::group) {
            continue;
        }
        // A target list goes to the hooks even when its field is bound.
        const bool bound = row.field.IsBound() && row.kind != ERowKind::targetCombo;
        if (!save) {
            bound ? LoadBound(row) : LoadRow(row);
            continue;
        }
        // The row is shown on loading but not saved, not even through SaveRow.
        if ((row.flags & kRowNoStore) != 0) {
            continue;
        }
        // Stops at the first refusal. There is no rollback: if the third row is refused, the
        // values of the first two are already in the object.
        if (!(bound ? SaveBound(row) : SaveRow(row))) {
            return false;
        }
    }
    if (!save) {
        OnLoaded();
        return true;
    }
    // Runs only after all rows have passed, so it can check values against each other. By then
    // they are already stored, and a false result still keeps the page open.
    return OnSaved();
}

// Returns false so that a caller can refuse and return in one statement. An edit's text is
// selected so that typing replaces the refused value; for an id without a control only the message
// is shown.
bool CTablePage::Refuse(int id, const std::string& message) {
    page_messages::Show(message);
    if (QWidget* control = Control(id)) {
        control->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            edit->selectAll();
        }
    }
    return false;
}
