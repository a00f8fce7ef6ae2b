#pragma once

#include <memory>

#include <QMdiSubWindow>

class CKelvowinDoc;
class CKelvowinView;

// The child window of one screen: it owns the screen's document and shows
// its design view, always maximised. Closing it asks to save a modified
// screen first, unless it is closed without a question.
class CKelvowinFrame : public QMdiSubWindow {
    Q_OBJECT

public:
    explicit CKelvowinFrame(std::unique_ptr<CKelvowinDoc> doc, QWidget* parent = nullptr);
    ~CKelvowinFrame() override;

    CKelvowinDoc& Document() const { return *m_doc; }
    CKelvowinView& View() const { return *m_view; }
    // Closes the window and its screen, nothing saved.
    void CloseWithoutQuestion();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<CKelvowinDoc> m_doc;
    CKelvowinView* m_view;
    bool m_noQuestion = false;
    bool m_closed = false;
};
