/*
 * Fills a dialog from a list of field descriptions and reads it back into values of the same
 * order. The constructor makes one control per field, so field i, control i and value i belong
 * together throughout. On OK the controls are read into a fresh set, which replaces m_values only
 * when every check has passed; after a refusal or a cancel Values still gives what the dialog
 * started with. SetDuplicateCheck, where wanted, has to be called before the dialog is run.
 */
#include "editor/pages/efj/CEFJEntryDlg.h"

#include <cctype>
#include <optional>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "editor/pages/engine/ComboList.h"
#include "editor/pages/engine/Cp1252Validator.h"
#include "editor/pages/engine/EntryDialogButtons.h"
#include "editor/pages/engine/NumberText.h"
#include "editor/pages/engine/PageMessages.h"
#include "editor/pages/engine/PageText.h"
#include "model/sidefiles/CEFJDatabase.h"

// Reads optional spaces, digits, a point with digits, and spaces again. For " 12.39 " whole
// becomes 12, tenth 3, the 9 is skipped, and the result is 123. One digit on either side of the
// point is enough: ".5" gives 5 and "5." gives 50, but "." alone gives nothing. A sign or any
// other character stops the scan before the end and also gives nothing.
std::optional<int64_t> TenthsOfSeconds(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    int64_t whole = 0;
    int digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0) {
        // Keeps at most nine significant digits, so whole stays below 1000000000 and cannot
        // overflow. Further digits are still counted and passed over, which leaves a longer number
        // cut short but never below 100000000.
        if (whole < 100000000) {
            whole = whole * 10 + (text[i] - '0');
        }
        ++i;
        ++digits;
    }
    int64_t tenth = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0) {
            tenth = text[i] - '0';
            ++digits;
        }
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0) {
            ++i;
            ++digits;
        }
    }
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    if (digits == 0 || i != text.size()) {
        return std::nullopt;
    }
    return whole * 10 + tenth;
}

// The field list is kept by reference, so the vector passed in must outlive the dialog.
CEFJEntryDlg::CEFJEntryDlg(int templateId, const QString& caption, const std::vector<CEFJEntryField>& fields,
                           const CEFJDatabase& efj, bool editing, CEFJEntryValues values, QWidget* parent)
    : QDialog(parent), m_fields(fields), m_bEditing(editing), m_values(std::move(values)) {
    setObjectName(QString::number(templateId));
    setWindowTitle(caption);
    // Missing values become 0 or an empty text and surplus ones are dropped, so the indexing below
    // is always in range.
    m_values.resize(fields.size());
    auto* form = new QFormLayout(this);
    for (size_t i = 0; i < fields.size(); ++i) {
        const CEFJEntryField& field = fields[i];
        const CEFJEntryValue& value = m_values[i];
        QWidget* control = nullptr;
        if (field.kind == CEFJEntryField::EKind::site) {
            auto* sites = new QComboBox(this);
            for (const auto& [number, site] : efj.m_sites) {
                if (site != nullptr) {
                    const int at = combo_list::AddString(sites, ShownText(site->m_strName), true);
                    // The site number travels with the item, because a position in the list says
                    // nothing about it.
                    sites->setItemData(at, number);
                }
            }
            // Number 0 leaves the combo without a choice, and accept turns no choice back into 0.
            combo_list::SetCurSel(sites, -1);
            if (value.number != 0) {
                combo_list::SelectString(sites,
                                         ShownText(efj.GetSiteName(static_cast<uint16_t>(value.number))));
            }
            control = sites;
        } else {
            auto* edit = new QLineEdit(this);
            edit->setValidator(new CCp1252Validator(edit));
            if (field.kind == CEFJEntryField::EKind::text) {
                edit->setText(ShownText(value.text));
            } else if (field.kind == CEFJEntryField::EKind::tenths) {
                edit->setText(QString::asprintf("%.1f", static_cast<double>(value.number) / 10.0));
            } else {
                edit->setText(QString::number(value.number));
            }
            control = edit;
        }
        control->setObjectName(QString::number(field.id));
        // A disabled key is still read and range-checked by accept, so it comes back among the
        // values.
        control->setEnabled(!(editing && i == 0));
        m_controls.push_back(control);
        // The hint must not be null; an empty text means there is none.
        if (field.hint[0] != '\0') {
            auto* line = new QHBoxLayout;
            line->addWidget(control);
            line->addWidget(new QLabel(QString::fromLatin1(field.hint), this));
            form->addRow(QString::fromLatin1(field.label), line);
        } else {
            form->addRow(QString::fromLatin1(field.label), control);
        }
    }
    AddEntryDialogButtons(this, form);
}

// The message pointer is stored, not the text, so it must stay valid until the dialog closes.
void CEFJEntryDlg::SetDuplicateCheck(std::function<bool(int64_t)> taken, const char* message) {
    m_taken = std::move(taken);
    m_pszDuplicate = message;
}

void CEFJEntryDlg::accept() {
    CEFJEntryValues read(m_fields.size());
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const CEFJEntryField& field = m_fields[i];
        // Every use returns at once, before QDialog::accept, so the dialog stays open with the
        // focus on the field at fault.
        const auto refuse = [this, i](const std::string& message) {
            page_messages::Show(message);
            m_controls[i]->setFocus();
        };
        if (field.kind == CEFJEntryField::EKind::site) {
            auto* sites = static_cast<QComboBox*>(m_controls[i]);
            const int chosen = combo_list::GetCurSel(sites);
            read[i].number = chosen >= 0 ? sites->itemData(chosen).toInt() : 0;
            continue;
        }
        const std::string text = StoredText(static_cast<QLineEdit*>(m_controls[i])->text());
        if (field.kind == CEFJEntryField::EKind::text) {
            read[i].text = text;
        } else if (field.kind == CEFJEntryField::EKind::tenths) {
            const double low = static_cast<double>(field.low) / 10.0;
            const double high = static_cast<double>(field.high) / 10.0;
            const auto number = ParseStrictNumber(text);
            const auto tenths = TenthsOfSeconds(text);
            if (!number) {
                return refuse(page_messages::NotANumber());
            }
            // Both readings must be in range. With a high limit of 255, "25.59" cuts to 255 tenths
            // but is refused because 25.59 is above 25.5. A text that only ParseStrictNumber
            // accepts gets the range message too.
            if (*number < low || *number > high || !tenths || *tenths < field.low || *tenths > field.high) {
                return refuse(page_messages::NumberOutOfRange(low, high));
            }
            read[i].number = *tenths;
        } else {
            const auto number = ParseStrictInteger(text);
            if (!number) {
                return refuse(page_messages::NotAnInteger());
            }
            if (*number < field.low || *number > field.high) {
                return refuse(page_messages::IntegerOutOfRange(field.low, field.high));
            }
            read[i].number = *number;
        }
    }
    // Asked only for new entries and after all fields are valid. The key is taken from the number
    // of field 0, so that field must not be of the text kind.
    if (!m_bEditing && m_taken && m_taken(read[0].number)) {
        std::string message = m_pszDuplicate;
        const size_t at = message.find("%d");
        if (at != std::string::npos) {
            message.replace(at, 2, std::to_string(read[0].number));
        }
        page_messages::Show(message);
        return;
    }
    m_values = std::move(read);
    QDialog::accept();
}
