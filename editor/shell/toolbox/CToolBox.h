#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QPoint>
#include <QSize>
#include <QWidget>

#include "editor/shell/design/RectOps.h"

class CKelvoKey;
class CEditorHost;
class CKelvowinView;
class CKeyDefault;
class QComboBox;

// The Tool Box: a small floating window with six tool cells and the list of
// function types. Dragging from the first cell onto the active screen makes
// a key of the chosen type where it is dropped; the other cells send
// editing commands to the main window.
class CToolBox : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCellCount = 7;
    static constexpr int kWidth = 224;
    static constexpr int kHeight = 59;

    CToolBox(CEditorHost& editor, QWidget* owner);

    // Fills the function-type list (the trunking types only when enabled)
    // and selects its first entry.
    void Fill(bool trunking);

    // The cell under a point of the window, -1 when none.
    static int HitTestCell(int x, int y);
    static CRect GetCellRect(int index);
    // The size of a new key of a type: its key default's, else 80 x 40
    // (80 x 80 for a Channel Cell).
    static QSize NewKeySize(const CKeyDefault* keyDefault, uint16_t type);

    // Makes a key of a type at a point of the active screen and runs its
    // sheet; null when none can be made.
    CKelvoKey* CreateKeyAt(int x, int y, uint16_t type);

    QComboBox* TypeCombo() const { return m_wndTypeCombo; }
    std::string m_strTypeName;
    int m_nPressedCell = -1;
    int m_cxNewKey = 80;
    int m_cyNewKey = 40;
    int m_nNewKeyType = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The drop point in the view: the pointer kept where the whole key fits.
    QPoint DropPoint(const CKelvowinView& view, const QPoint& global) const;

    CEditorHost& m_editor;
    QComboBox* m_wndTypeCombo;
    QPoint m_ptPress;
    bool m_dragging = false;
};
