#pragma once

#include "widgets/CPictureButton.h"

struct CStatusText;

// A field of the main status bar: its bitmap when active, else light grey,
// with its text drawn over it.
class CStatusPaneButton : public CPictureButton {
public:
    CStatusPaneButton(const CStatusText& record, QWidget* parent);

    void SetActive(bool active) { m_active = active; }
    bool IsActive() const { return m_active; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CStatusText& m_record;
    bool m_active;
};
