#pragma once

#include <array>
#include <string>
#include <string_view>

#include <QDialog>

class CNotificationHost;
class QLabel;
class QLineEdit;
class QPushButton;

// The on-screen typewriter keyboard through which the operator types every
// text, since positions have touch screens and no keyboard. Modal text
// entry: the caller sets a prompt, a first text and for secrets the
// password mode, runs it and reads the text after OK. TDD use: the main
// frame keeps one modeless keyboard whose OK and Cancel read "Send" and
// "Close" and post "Process Keyboard Text" (32914) and "Close Keyboard"
// (32915) to it instead of ending the dialog.
//
// The text is kept in the program's single-byte character set. The keys
// act on the dialog's own text and cursor; the edit field shows them.
class CTouchKeyboardDlg : public QDialog {
public:
    enum {
        IDD = 152,
        IDC_TEXT = 1066,
        IDC_PROMPT = 1067,
        IDC_SHIFT_LABEL = 1068,
        IDC_CAPS_LABEL = 1069,
        IDC_INS_LABEL = 1070,
        IDC_BACKSPACE = 1019,
        IDC_TAB = 1020,
        IDC_SHIFT = 1033,
        IDC_ENTER = 1045,
        IDC_LOCK = 1046,
        IDC_SHIFT2 = 1057,
        IDC_SPACE = 1058,
        IDC_RIGHT = 1059,
        IDC_LEFT = 1060,
        IDC_DEL = 1061,
        IDC_INS = 1062,
        IDC_HOME = 1063,
        IDC_END = 1064,
        IDC_UNUSED = 1065
    };

    // One character key: its control id, the character it types with shift
    // and without.
    struct SKey {
        int id;
        char shifted;
        char normal;
    };
    static constexpr size_t kKeyCount = 49;
    // The character keys of the US layout, Space and Tab.
    static const std::array<SKey, kKeyCount>& KeyTable();

    // Modal text entry over the parent.
    explicit CTouchKeyboardDlg(QWidget* parent);
    // The TDD keyboard, a window of its own reporting to the main frame.
    explicit CTouchKeyboardDlg(CNotificationHost& mainFrame);
    ~CTouchKeyboardDlg() override;

    // Makes the TDD keyboard a modeless top-level window without a parent.
    void Create();

    void SetPrompt(std::string_view prompt);
    // The first text; the edit shows it and the cursor starts at its start.
    void SetText(std::string_view text);
    void SetPassword(bool password);
    // The text: what the keys made of it, or after OK (and the TDD keys'
    // Send and Close) the edit field's content.
    const std::string& GetText() const { return m_text; }
    // The edit field's content becomes the text (true), or the edit shows
    // the text (false).
    void UpdateData(bool saveAndValidate);

    // Runs the keyboard modally with the prompt; after OK the text holds
    // what the operator typed. Returns IDOK or IDCANCEL.
    static int Run(QWidget* parent, std::string_view prompt, std::string& text, bool password = false);

    // The key with that control id was pressed.
    void OnKey(int id);

    const std::string& GetPrompt() const { return m_prompt; }
    bool IsPassword() const { return m_password; }
    bool IsShift() const { return m_shift; }
    bool IsCaps() const { return m_caps; }
    bool IsInsert() const { return m_insert; }
    size_t GetCursor() const { return m_cursor; }

    void accept() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Build();
    void TypeKey(const SKey& key);
    void ShowText();
    void PlaceCaret();
    void SetShift(bool shift);
    static void SetIndicator(QLabel& label, bool on);
    QPushButton* Key(int id) const;

    CNotificationHost* m_mainFrame = nullptr;  // set in TDD use only
    QLineEdit* m_pEdit = nullptr;
    QLabel* m_pPrompt = nullptr;
    QLabel* m_pShiftLabel = nullptr;
    QLabel* m_pCapsLabel = nullptr;
    QLabel* m_pInsLabel = nullptr;
    std::string m_prompt;
    std::string m_text;
    bool m_password = false;
    bool m_tdd = false;
    size_t m_cursor = 0;
    bool m_shift = false;
    bool m_insert = true;
    bool m_caps = false;
};
