#pragma once

#include <QWidget>

#include "control/CModuleLock.h"
#include "control/Lumox12Ids.h"

// The control's only property page, "General" (dialog 101): it holds no
// controls; a host shows it in its property sheet.
class CLumox12PropPage : public QWidget {
    Q_OBJECT

public:
    enum { IDD = Lumox12Ids::kPageDialog };

    explicit CLumox12PropPage(QWidget* parent = nullptr);

    QString Caption() const;
    // The page's data exchange: nothing to move, only the page's own
    // post-processing; always succeeds.
    bool DoDataExchange(bool saveAndValidate);

private:
    CModuleLock m_lock;
};
