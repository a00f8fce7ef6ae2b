#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>

class CEFJDatabase;
class QComboBox;
class QLineEdit;

// One field of an entry dialog of the trunking database.
struct CEFJEntryField {
    enum class EKind : uint8_t {
        integer,  // a whole number within low to high
        text,     // a text as typed
        tenths,   // seconds with one decimal, low to high tenths, kept in tenths
        site,     // a site chosen by name: its number, 0 for none
    };
    int id;
    EKind kind;
    const char* label;
    const char* hint;
    int64_t low;
    int64_t high;
};

// What an entry dialog shows and gives back: per field a number (integer,
// tenths, site) or a text.
struct CEFJEntryValue {
    int64_t number = 0;
    std::string text;
};
using CEFJEntryValues = std::vector<CEFJEntryValue>;

// The add and edit dialog of one table of the trunking database; its first
// field is the entry's key, which cannot be changed once the entry is made.
// OK checks every field in order, and a new key that the table already
// holds is refused with the table's message.
class CEFJEntryDlg : public QDialog {
public:
    CEFJEntryDlg(int templateId, const QString& caption, const std::vector<CEFJEntryField>& fields,
                 const CEFJDatabase& efj, bool editing, CEFJEntryValues values, QWidget* parent);

    // The key's holder and the message ("%d" the key) for a key taken.
    void SetDuplicateCheck(std::function<bool(int64_t)> taken, const char* message);

    void accept() override;

    const CEFJEntryValues& Values() const { return m_values; }

private:
    const std::vector<CEFJEntryField>& m_fields;
    bool m_bEditing;
    CEFJEntryValues m_values;
    std::vector<QWidget*> m_controls;
    std::function<bool(int64_t)> m_taken;
    const char* m_pszDuplicate = nullptr;
};

// Tenths of a second in a typed number of seconds, taken from its decimal
// digits so that binary rounding never costs a tenth ("2.3" is 23, "0.7" is
// 7); finer digits are cut ("2.39" is 23). Nothing for a text that is no
// plain number.
std::optional<int64_t> TenthsOfSeconds(const std::string& text);
