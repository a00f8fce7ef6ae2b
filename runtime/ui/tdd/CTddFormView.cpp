/*
 * Shows a TDD conversation in two read-only panes, received text above sent text. The text of each
 * side is kept unconverted in m_received and m_sent, and the panes show a converted form, so
 * string and pane must change together. New text goes through AppendTo and replacement through
 * SetTexts; both leave the pane scrolled to its end.
 */
#include "runtime/ui/tdd/CTddFormView.h"

#include <QLabel>
#include <QString>

#include "drawing/KeyFont.h"
#include "platform/Cp1252.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/CTextBox.h"

namespace {

CTextBox* AddPane(QWidget* parent, const char* id) {
    auto* pane = AddControl<CTextBox>(parent, id);
    pane->setReadOnly(true);
    pane->setLineWrapMode(CTextBox::WidgetWidth);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return pane;
}

// What a multi-line edit shows of a text: carriage return and line feed
// break the line; a carriage return or line feed alone breaks nothing and
// shows nothing.
QString DisplayText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // "A\r\nB\rC" comes out as "A\nBC": the pair becomes one break and the lone carriage
        // return is dropped.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            shown += '\n';
            ++i;
        } else if (c != '\r' && c != '\n') {
            shown += c;
        }
    }
    return QString::fromStdString(Cp1252ToUtf8(shown));
}

}  // namespace

CTddFormView::CTddFormView(QWidget* parent) : QFrame(parent) {
    setObjectName(QString::number(IDD));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);

    // The template's places, until the initial update lays the form out
    // over its window.
    const CDialogUnits units(8);
    setFont(units.Font());
    m_pReceiveLabel = AddControl<QLabel>(this, "1125", QStringLiteral("TDD Receive"));
    units.Place(*m_pReceiveLabel, 5, 5, 65, 8);
    m_pReceive = AddPane(this, "1124");
    units.Place(*m_pReceive, 5, 20, 115, 30);
    m_pSendLabel = AddControl<QLabel>(this, "1126", QStringLiteral("TDD Send"));
    units.Place(*m_pSendLabel, 5, 55, 75, 8);
    m_pSend = AddPane(this, "1123");
    units.Place(*m_pSend, 5, 70, 115, 30);
}

QFont CTddFormView::SystemFont() {
    return MakeQFont(DefaultKeyFont());
}

int CTddFormView::SystemFontHeight() {
    return DefaultKeyFont().height;
}

void CTddFormView::OnInitialUpdate() {
    const QFont font = SystemFont();
    const int h = SystemFontHeight();
    const QRect client = contentsRect();
    const int w = client.width();
    // The two panes share what two label rows of h + 4 leave. With h = 16 and a client height of
    // 240, p is 100 and the controls start at 2, 22, 122 and 142.
    const int p = (client.height() - 2 * (h + 4)) / 2;
    const QPoint origin = client.topLeft();
    struct SPlace {
        QWidget* control;
        int y;
        int height;
    };
    const SPlace places[] = {
        {m_pReceiveLabel, 2, h + 4},
        {m_pReceive, h + 6, p},
        {m_pSendLabel, h + 6 + p, h + 4},
        {m_pSend, h + 6 + p + h + 4, p},
    };
    for (const SPlace& place : places) {
        place.control->setFont(font);
        place.control->setGeometry(QRect(origin + QPoint(2, place.y), QSize(w - 4, place.height)));
        place.control->show();
    }
}

void CTddFormView::Show(CTextBox& pane, const std::string& text) {
    pane.setPlainText(DisplayText(text));
    // Setting the text puts the cursor back at the start, so it is moved to show the newest text.
    pane.moveCursor(QTextCursor::End);
    pane.ensureCursorVisible();
}

void CTddFormView::AppendTo(CTextBox& pane, std::string& text, std::string_view more) {
    // A carriage return at the end may pair with what comes: show it all
    // again then; otherwise only the new part is added.
    const bool pairPending = !text.empty() && text.back() == '\r';
    text += more;
    // With "A\r" stored and "\nB" arriving, converting only the new part would show "AB"; the
    // whole text gives the break between them.
    if (pairPending) {
        Show(pane, text);
        return;
    }
    // The operator may have clicked or selected in the pane; moving to the end drops the
    // selection, so the insert replaces nothing.
    pane.moveCursor(QTextCursor::End);
    pane.insertPlainText(DisplayText(more));
    pane.ensureCursorVisible();
}

void CTddFormView::AppendReceivedChar(char c) {
    m_pReceive->setFocus();
    // A carriage return is stored as a full pair and breaks the line at once. A line feed received
    // after it is stored too but shows nothing.
    AppendTo(*m_pReceive, m_received, c == '\r' ? std::string_view("\r\n") : std::string_view(&c, 1));
}

void CTddFormView::AppendSentText(std::string_view text) {
    m_pSend->setFocus();
    // The break goes before a message, not after it: "HI" then "GA" is stored as "HI\r\nGA".
    std::string message = m_sent.empty() ? "" : "\r\n";
    message += text;
    AppendTo(*m_pSend, m_sent, message);
}

void CTddFormView::ClearTexts() {
    // With m_sent empty again, the next sent message starts without a break.
    SetTexts("", "");
}

void CTddFormView::SetTexts(std::string_view received, std::string_view sent) {
    m_received.assign(received);
    Show(*m_pReceive, m_received);
    m_sent.assign(sent);
    Show(*m_pSend, m_sent);
}
