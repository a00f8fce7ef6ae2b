#pragma once

#include <QDialog>

class QCheckBox;
class QSpinBox;

// "Grid Settings": the grid spacing (4 to 200 pixels each way) and snapping.
class CGridDialog : public QDialog {
public:
    static constexpr int kDialogId = 1150;

    explicit CGridDialog(QWidget* parent);

    void Load(int width, int height, bool snap);
    int Width() const;
    int Height() const;
    bool Snap() const;

private:
    QSpinBox* m_width;
    QSpinBox* m_height;
    QCheckBox* m_snap;
};
