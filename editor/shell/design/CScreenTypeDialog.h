#pragma once

#include <QDialog>

class CDocInfo;
class QCheckBox;
class QRadioButton;
class QSpinBox;

// "Screen Type": a full screen or a popup, the popup's top-left position
// and whether it stays put.
class CScreenTypeDialog : public QDialog {
public:
    static constexpr int kDialogId = 147;

    explicit CScreenTypeDialog(QWidget* parent);

    void Load(const CDocInfo& info);
    void Store(CDocInfo& info) const;

private:
    QRadioButton* m_fullScreen;
    QRadioButton* m_popup;
    QCheckBox* m_stationary;
    QSpinBox* m_x;
    QSpinBox* m_y;
};
