/*
 * Hides three call number controls while the custom format is chosen and shows them again when it
 * is left.
 */
#include "editor/pages/function/CEncoderSingleButtonPage.h"

#include "model/functions/EncoderFormatFactory.h"

CEncoderSingleButtonPage::CEncoderSingleButtonPage(const CPageTable& pageTable, uint16_t functionType,
                                                   CKelvoKey* key, const CPageServices& services)
    : CFormatOwnerPage(pageTable, functionType, key, services, EncoderSingleButtonFormatCodes()) {}

void CEncoderSingleButtonPage::ShowCallNumber(int previousId) {
    const bool custom = FormatId() == ENCODER_FORMAT_CUSTOM;
    // A change between two other formats leaves visibility alone; only entering or leaving the
    // custom one matters.
    if (!custom && previousId != ENCODER_FORMAT_CUSTOM) {
        return;
    }
    for (const int id : {kProgrammableId, kCallNumberLabelId, kCallNumberId}) {
        if (QWidget* control = Control(id)) {
            control->setVisible(!custom);
        }
    }
}
