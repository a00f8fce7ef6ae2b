#pragma once

#include <string>
#include <string_view>

#include <QFrame>

class QLabel;
class CTextBox;

// The form a TDD display key embeds: a received-text pane and a sent-text
// pane, each under its label, both read-only. The panes hold their text as
// the system keeps it (lines end in carriage return and line feed); what the
// operator sees breaks the lines there.
class CTddFormView : public QFrame {
public:
    enum {
        IDD = 178,
        IDC_RECEIVE_LABEL = 1125,
        IDC_RECEIVE = 1124,
        IDC_SEND_LABEL = 1126,
        IDC_SEND = 1123,
    };

    explicit CTddFormView(QWidget* parent = nullptr);

    // Gives the controls the system font and lays them out over the client
    // area: each label one font height and 4 pixels high, the two panes
    // sharing the rest, 2 pixels in from the sides.
    void OnInitialUpdate();

    // Appends one received character at the end of the received pane
    // (scrolled into view); a carriage return goes in as carriage return
    // and line feed.
    void AppendReceivedChar(char c);
    // Appends a sent message to the sent pane, on a line of its own when the
    // pane holds text already.
    void AppendSentText(std::string_view text);
    // Empties both panes.
    void ClearTexts();
    // Replaces the received pane's text, then the sent pane's.
    void SetTexts(std::string_view received, std::string_view sent);

    const std::string& GetReceivedText() const { return m_received; }
    const std::string& GetSentText() const { return m_sent; }

    // The screen's standard font, which the four controls take, and its
    // stored height in pixels (the layout's unit).
    static QFont SystemFont();
    static int SystemFontHeight();

private:
    static void Show(CTextBox& pane, const std::string& text);
    static void AppendTo(CTextBox& pane, std::string& text, std::string_view more);

    QLabel* m_pReceiveLabel;
    CTextBox* m_pReceive;
    QLabel* m_pSendLabel;
    CTextBox* m_pSend;
    std::string m_received;
    std::string m_sent;
};
