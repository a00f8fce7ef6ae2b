/*
 * Sets up an empty page whose object name is its dialog number as text, "101", and whose title is
 * the caption.
 */
#include "control/CLumox12PropPage.h"

#include "control/Lumox12Ids.h"

CLumox12PropPage::CLumox12PropPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::number(IDD));
    setWindowTitle(Caption());
}

QString CLumox12PropPage::Caption() const {
    return QLatin1String(Lumox12Ids::kPageCaption);
}

bool CLumox12PropPage::DoDataExchange(bool /*saveAndValidate*/) {
    return true;
}
