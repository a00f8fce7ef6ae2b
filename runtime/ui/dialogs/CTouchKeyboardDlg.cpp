/*
 * Implements an on-screen keyboard that edits one line of text. Key clicks reach OnKey, which
 * changes m_text and m_cursor; ShowText and PlaceCaret then copy both into the edit, so the edit
 * is a picture of that state until UpdateData(true) reads it back. The dialog works in two ways,
 * chosen by the constructor. With a parent it is a modal prompt that ends with IDOK or IDCANCEL,
 * normally through Run. With a main frame, m_tdd is set and Send, Enter and Close post
 * notifications while the dialog stays open.
 */
#include "runtime/ui/dialogs/CTouchKeyboardDlg.h"

#include <algorithm>
#include <cctype>

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "platform/CMessageBox.h"
#include "platform/Cp1252.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/ParentedDialog.h"

namespace {

// One unit more than the key width, which leaves a narrow gap between neighbours; the rows are 22
// units apart as well.
constexpr int kKeyPitch = 22;
constexpr int kKeyWidth = 21;
constexpr int kKeyHeight = 21;
constexpr int kRowY[] = {40, 62, 84, 106, 128};
constexpr int kTabBlanks = 8;
// Windows RGB 0xFF0000: pure blue.
const QColor kIndicatorBlue(0, 0, 255);

// The rows of character keys: the first control id, the row and the left
// edge of the first key.
struct SKeyRow {
    int firstId;
    int lastId;
    // An index into kRowY, not a coordinate.
    int row;
    int x;
};
// The ids within a row must be consecutive, since the position follows from the id: 1023 lies at
// 40 + 2 * 22 = 84. They must also be in kKeyTable, because Build uses the result of FindKey
// without a null test.
constexpr SKeyRow kKeyRows[] = {
    {1005, 1018, 0, 7},
    {1021, 1032, 1, 40},
    {1034, 1044, 2, 46},
    {1047, 1056, 3, 57},
};

// The keys with an action of their own, and their places.
struct SFunctionKey {
    int id;
    const char* caption;
    int row;
    int x;
    int cx;
};
constexpr SFunctionKey kFunctionKeys[] = {
    {CTouchKeyboardDlg::IDC_BACKSPACE, "<-", 0, 315, 24}, {CTouchKeyboardDlg::IDC_TAB, "Tab", 1, 7, 32},
    {CTouchKeyboardDlg::IDC_UNUSED, "", 1, 304, 35},      {CTouchKeyboardDlg::IDC_LOCK, "Lock", 2, 7, 38},
    {CTouchKeyboardDlg::IDC_ENTER, "Enter", 2, 288, 51},  {CTouchKeyboardDlg::IDC_SHIFT, "Shift", 3, 7, 49},
    {CTouchKeyboardDlg::IDC_SHIFT2, "Shift", 3, 277, 62}, {CTouchKeyboardDlg::IDC_HOME, "Home", 4, 7, 32},
    {CTouchKeyboardDlg::IDC_END, "End", 4, 40, 32},       {CTouchKeyboardDlg::IDC_LEFT, "<<", 4, 73, 32},
    {CTouchKeyboardDlg::IDC_SPACE, "Space", 4, 106, 134}, {CTouchKeyboardDlg::IDC_RIGHT, ">>", 4, 241, 32},
    {CTouchKeyboardDlg::IDC_DEL, "Del", 4, 274, 32},      {CTouchKeyboardDlg::IDC_INS, "Ins", 4, 307, 32},
};

// The shifted character comes before the normal one. SetShift looks up a button for each id listed
// here and uses it unchecked, so an entry without a button would crash it.
constexpr std::array<CTouchKeyboardDlg::SKey, CTouchKeyboardDlg::kKeyCount> kKeyTable = {{
    {1005, '~', '`'}, {1006, '!', '1'}, {1007, '@', '2'},  {1008, '#', '3'},  {1009, '$', '4'},
    {1010, '%', '5'}, {1011, '^', '6'}, {1012, '&', '7'},  {1013, '*', '8'},  {1014, '(', '9'},
    {1015, ')', '0'}, {1016, '_', '-'}, {1017, '+', '='},  {1018, '|', '\\'}, {1020, '\t', '\t'},
    {1021, 'Q', 'q'}, {1022, 'W', 'w'}, {1023, 'E', 'e'},  {1024, 'R', 'r'},  {1025, 'T', 't'},
    {1026, 'Y', 'y'}, {1027, 'U', 'u'}, {1028, 'I', 'i'},  {1029, 'O', 'o'},  {1030, 'P', 'p'},
    {1031, '{', '['}, {1032, '}', ']'}, {1034, 'A', 'a'},  {1035, 'S', 's'},  {1036, 'D', 'd'},
    {1037, 'F', 'f'}, {1038, 'G', 'g'}, {1039, 'H', 'h'},  {1040, 'J', 'j'},  {1041, 'K', 'k'},
    {1042, 'L', 'l'}, {1043, ':', ';'}, {1044, '"', '\''}, {1047, 'Z', 'z'},  {1048, 'X', 'x'},
    {1049, 'C', 'c'}, {1050, 'V', 'v'}, {1051, 'B', 'b'},  {1052, 'N', 'n'},  {1053, 'M', 'm'},
    {1054, '<', ','}, {1055, '>', '.'}, {1056, '?', '/'},  {1058, ' ', ' '},
}};

// Returns null for an id that types no character, such as a cursor key.
const CTouchKeyboardDlg::SKey* FindKey(int id) {
    const auto it = std::find_if(kKeyTable.begin(), kKeyTable.end(),
                                 [id](const CTouchKeyboardDlg::SKey& key) { return key.id == id; });
    return it == kKeyTable.end() ? nullptr : &*it;
}

// A button's caption for a character; '&' would otherwise mark a mnemonic.
QString Caption(char c) {
    return c == '&' ? QStringLiteral("&&") : QString(QLatin1Char(c));
}

// The template's caption of a character key: upper-case letters, the
// normal character of every other key.
QString TemplateCaption(const CTouchKeyboardDlg::SKey& key) {
    // The cast is needed because isalpha is undefined for negative char values.
    return std::isalpha(static_cast<unsigned char>(key.shifted)) != 0 ? Caption(key.shifted)
                                                                      : Caption(key.normal);
}

}  // namespace

const std::array<CTouchKeyboardDlg::SKey, CTouchKeyboardDlg::kKeyCount>& CTouchKeyboardDlg::KeyTable() {
    return kKeyTable;
}

CTouchKeyboardDlg::CTouchKeyboardDlg(QWidget* parent) : QDialog(parent) {
    Build();
}

// m_tdd is set in the initialiser list because Build already reads it for the captions of the two
// lower buttons. The window hints give a title bar without a close button.
CTouchKeyboardDlg::CTouchKeyboardDlg(CNotificationHost& mainFrame)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_mainFrame(&mainFrame),
      m_tdd(true) {
    Build();
}

CTouchKeyboardDlg::~CTouchKeyboardDlg() = default;

void CTouchKeyboardDlg::Build() {
    setObjectName(QString::number(IDD));
    const CDialogUnits units(10);
    units.SetUp(*this, 346, 201);

    m_pPrompt = AddControl<QLabel>(this, "1067");
    units.Place(*m_pPrompt, 7, 9, 110, 12);
    m_pEdit = AddControl<QLineEdit>(this, "1066");
    units.Place(*m_pEdit, 120, 7, 219, 14);
    // A password shows one '*' for every character.
    m_pEdit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));

    // Holds the address of each label pointer, so that the loop can fill in the members.
    const struct {
        QLabel** label;
        const char* id;
        const char* text;
        int x;
    } indicators[] = {
        {&m_pShiftLabel, "1068", "Shift", 120},
        {&m_pCapsLabel, "1069", "Caps", 155},
        {&m_pInsLabel, "1070", "Ins", 190},
    };
    for (const auto& indicator : indicators) {
        QLabel* label = AddControl<QLabel>(this, indicator.id, QLatin1String(indicator.text));
        units.Place(*label, indicator.x, 24, 30, 10);
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        *indicator.label = label;
    }

    // Captures units by reference, which is fine only because addKey is not used after Build
    // returns. The click handler copies the id instead, since it outlives this call.
    auto addKey = [this, &units](int id, const QString& caption, int row, int x, int cx) {
        auto* button = AddControl<QPushButton>(this, QByteArray::number(id).constData(), caption);
        units.Place(*button, x, kRowY[row], cx, kKeyHeight);
        button->setAutoDefault(false);
        // The edit keeps the focus, so its caret stays visible.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, id] { OnKey(id); });
    };
    for (const SKeyRow& row : kKeyRows) {
        for (int id = row.firstId; id <= row.lastId; ++id) {
            addKey(id, TemplateCaption(*FindKey(id)), row.row, row.x + (id - row.firstId) * kKeyPitch,
                   kKeyWidth);
        }
    }
    for (const SFunctionKey& key : kFunctionKeys) {
        addKey(key.id, QLatin1String(key.caption), key.row, key.x, key.cx);
    }

    auto* ok = AddControl<QPushButton>(this, "1", m_tdd ? QStringLiteral("Send") : QStringLiteral("OK"));
    units.Place(*ok, 233, 176, 50, 14);
    ok->setFocusPolicy(Qt::NoFocus);
    ok->setDefault(!m_tdd);
    connect(ok, &QPushButton::clicked, this, &CTouchKeyboardDlg::accept);
    auto* cancel =
        AddControl<QPushButton>(this, "2", m_tdd ? QStringLiteral("Close") : QStringLiteral("Cancel"));
    units.Place(*cancel, 289, 176, 50, 14);
    cancel->setFocusPolicy(Qt::NoFocus);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &CTouchKeyboardDlg::reject);

    // The key font fills the keys: a cell the height of a key less 4
    // pixels, of which the letters take about two thirds. The edit and the
    // indicators keep the template's font, which fits their height.
    QFont keyFont(QStringLiteral("MS Sans Serif"));
    // Needs the keys to exist already. A key 34 pixels high gives (34 - 4) * 2 / 3 = 20; the lower
    // bound of 1 is there because Qt rejects a pixel size of zero or less.
    keyFont.setPixelSize(std::max(1, (Key(1006)->height() - 4) * 2 / 3));
    // Runs after the last button is made, so it also reaches the two lower ones, which are direct
    // children too.
    for (QPushButton* button : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        button->setFont(keyFont);
    }
    m_pPrompt->setFont(keyFont);

    // Sets only the indicators, not the flags behind them, so these states must agree with the
    // initial values of the flags.
    SetIndicator(*m_pShiftLabel, false);
    SetIndicator(*m_pCapsLabel, false);
    SetIndicator(*m_pInsLabel, true);
}

void CTouchKeyboardDlg::Create() {
    if (parentWidget() != nullptr) {
        // The flags are passed on because setParent without them resets the window flags.
        setParent(nullptr, windowFlags());
    }
    setModal(false);
}

void CTouchKeyboardDlg::SetPrompt(std::string_view prompt) {
    m_prompt.assign(prompt);
    // Text is kept in code page 1252 and becomes Unicode only for display; UpdateData converts the
    // other way.
    const QString text = QString::fromStdString(Cp1252ToUtf8(m_prompt));
    m_pPrompt->setText(text);
    setWindowTitle(text);
}

void CTouchKeyboardDlg::SetText(std::string_view text) {
    m_text.assign(text);
    // The cursor starts in front of the given text, so with insert on, typing x into "AB" gives
    // "xAB".
    m_cursor = 0;
    ShowText();
}

void CTouchKeyboardDlg::SetPassword(bool password) {
    m_password = password;
    m_pEdit->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
}

void CTouchKeyboardDlg::UpdateData(bool saveAndValidate) {
    if (saveAndValidate) {
        // Text entered straight into the edit reaches m_text only through here. m_cursor is left
        // alone and may end up past a shorter text, which TypeKey treats as the end.
        m_text = Utf8ToCp1252(m_pEdit->text().toStdString());
    } else {
        ShowText();
    }
}

int CTouchKeyboardDlg::Run(QWidget* parent, std::string_view prompt, std::string& text, bool password) {
    return CMessageBox::RunModal(IDD, prompt, IDCANCEL, [&] {
        CParentedDialog<CTouchKeyboardDlg> dialog(parent);
        dialog.Get()->SetPrompt(prompt);
        dialog.Get()->SetText(text);
        dialog.Get()->SetPassword(password);
        const int result = dialog.Exec();
        // The caller's text changes only after IDOK. Get() is tested because the dialog may no
        // longer exist when Exec returns.
        if (result != IDOK || dialog.Get() == nullptr) {
            return static_cast<int>(IDCANCEL);
        }
        text = dialog.Get()->GetText();
        return static_cast<int>(IDOK);
    });
}

void CTouchKeyboardDlg::OnKey(int id) {
    const size_t length = m_text.size();
    switch (id) {
        case IDC_TAB: {
            const SKey& space = *FindKey(IDC_SPACE);
            // Blanks are typed one by one, so they obey the insert mode. Overwriting "abc" from
            // position 1 replaces b and c and appends the other six, which leaves "a" and eight
            // blanks.
            for (int i = 0; i < kTabBlanks; ++i) {
                TypeKey(space);
            }
            return;
        }
        case IDC_BACKSPACE:
            if (m_cursor == 0 || length == 0) {
                return;
            }
            // At or past the end the last character goes and the cursor is set to the new end,
            // which also mends a cursor that Del left too far right. Inside the text, "abcd" with
            // the cursor at 2 becomes "acd" with the cursor at 1.
            if (m_cursor >= length) {
                m_text.pop_back();
                m_cursor = m_text.size();
            } else {
                --m_cursor;
                m_text.erase(m_cursor, 1);
            }
            ShowText();
            return;
        case IDC_DEL:
            // The cursor stays where it is, even past the shortened text.
            if (m_cursor > length || length == 0) {
                return;
            }
            // At the end Del takes the last character: "abc" with the cursor at 3 becomes "ab".
            // The cursor is now beyond the length of 2, so another Del returns early until the
            // cursor is moved or a character typed.
            m_text.erase(m_cursor == length ? length - 1 : m_cursor, 1);
            ShowText();
            return;
        case IDC_HOME:
            m_cursor = 0;
            PlaceCaret();
            return;
        case IDC_END:
            m_cursor = length;
            PlaceCaret();
            return;
        case IDC_LEFT:
            // Zero is tested first because the unsigned cursor would wrap round. From 3 in a text
            // of two characters the cursor goes to 2, its end.
            m_cursor = m_cursor == 0 ? 0 : std::min(m_cursor - 1, length);
            PlaceCaret();
            return;
        case IDC_RIGHT:
            m_cursor = std::min(m_cursor + 1, length);
            PlaceCaret();
            return;
        case IDC_INS:
            m_insert = !m_insert;
            SetIndicator(*m_pInsLabel, m_insert);
            return;
        case IDC_LOCK:
            m_caps = !m_caps;
            SetIndicator(*m_pCapsLabel, m_caps);
            return;
        case IDC_SHIFT:
        case IDC_SHIFT2:
            SetShift(!m_shift);
            return;
        case IDC_ENTER:
            if (m_tdd) {
                // Posts without reading the edit, unlike Send, which goes through accept and calls
                // UpdateData first.
                m_mainFrame->PostNotification(NotifyId::ProcessKeyboardText, 0);
            } else {
                // What the keys typed; the edit is read back only by OK.
                QDialog::done(IDOK);
            }
            return;
        default:
            if (const SKey* key = FindKey(id)) {
                TypeKey(*key);
            }
            return;
    }
}

void CTouchKeyboardDlg::TypeKey(const SKey& key) {
    const bool letter = std::isalpha(static_cast<unsigned char>(key.shifted)) != 0;
    // Lock affects letters only, and Shift does not reverse it: with Lock on, q gives Q with or
    // without Shift, while the 1 key gives 1 and needs Shift for the exclamation mark.
    const char c = m_caps && letter ? key.shifted : (m_shift ? key.shifted : key.normal);
    // Also true for a cursor past the text, so the character is appended and the cursor set right
    // again.
    if (m_cursor >= m_text.size()) {
        m_text.push_back(c);
        m_cursor = m_text.size();
        ShowText();
        // Shift holds for one character typed at the end.
        if (m_shift) {
            SetShift(false);
        }
        return;
    }
    // Within the text Shift is not released, so it stays on until a character is typed at the end
    // or Shift is pressed again. Typing x at position 1 of "abc" gives "axbc" with insert on and
    // "axc" with it off.
    if (m_insert) {
        m_text.insert(m_cursor, 1, c);
    } else {
        m_text[m_cursor] = c;
    }
    ++m_cursor;
    ShowText();
}

void CTouchKeyboardDlg::ShowText() {
    m_pEdit->setText(QString::fromStdString(Cp1252ToUtf8(m_text)));
    // setText moves the caret to the end, so it has to be put back after each change.
    PlaceCaret();
}

void CTouchKeyboardDlg::PlaceCaret() {
    m_pEdit->setFocus();
    m_pEdit->deselect();
    // The limit covers a cursor that Del left past the text; m_cursor itself is not corrected
    // here. A byte index works as a caret position because code page 1252 uses one byte per
    // character.
    m_pEdit->setCursorPosition(static_cast<int>(std::min(m_cursor, m_text.size())));
}

// Flag, indicator and key captions change together here, so m_shift should not be set directly.
void CTouchKeyboardDlg::SetShift(bool shift) {
    m_shift = shift;
    SetIndicator(*m_pShiftLabel, shift);
    for (const SKey& key : kKeyTable) {
        Key(key.id)->setText(Caption(shift ? key.shifted : key.normal));
    }
}

void CTouchKeyboardDlg::SetIndicator(QLabel& label, bool on) {
    // An indicator that is on is a blue box; one that is off keeps the
    // style's disabled look.
    QPalette palette = label.palette();
    // The Disabled group is left out on purpose of the call below: setEnabled(false) then shows
    // the style's own colours. Text and background share the blue, so the word disappears into the
    // box while the indicator is on.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, kIndicatorBlue);
        palette.setColor(group, QPalette::WindowText, kIndicatorBlue);
    }
    label.setPalette(palette);
    label.setEnabled(on);
}

QPushButton* CTouchKeyboardDlg::Key(int id) const {
    // Finds the button by its object name, the decimal id, and returns null if there is none.
    return findChild<QPushButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void CTouchKeyboardDlg::accept() {
    // Must come before the notification, so that m_text already holds what the edit shows when the
    // main frame handles it.
    UpdateData(true);
    if (m_tdd) {
        m_mainFrame->PostNotification(NotifyId::ProcessKeyboardText, 0);
        return;
    }
    QDialog::done(IDOK);
}

void CTouchKeyboardDlg::reject() {
    if (m_tdd) {
        // Closing the TDD keyboard still takes over the edit's text, whereas a modal Cancel leaves
        // m_text as it was and Run returns nothing from it.
        UpdateData(true);
        m_mainFrame->PostNotification(NotifyId::CloseKeyboard, 0);
        return;
    }
    QDialog::done(IDCANCEL);
}

void CTouchKeyboardDlg::closeEvent(QCloseEvent* event) {
    if (m_tdd) {
        // Only the main frame hides the TDD keyboard.
        event->ignore();
        // Turns the attempt to close into the same CloseKeyboard notification that the Close
        // button posts.
        reject();
        return;
    }
    QDialog::closeEvent(event);
}

void CTouchKeyboardDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Gives the edit the focus and a visible caret whenever the dialog appears, including when it
    // is shown again after being hidden.
    PlaceCaret();
}
