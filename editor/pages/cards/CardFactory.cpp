/*
 * Overwrites a card's settings with those of a factory card once the user has agreed, then has the
 * pages show the result.
 */
#include "editor/pages/cards/CardFactory.h"

#include "editor/pages/cards/CCardSetupPage.h"
#include "editor/pages/cards/CCardSetupSheet.h"
#include "model/cards/CCardDef.h"
#include "platform/CMessageBox.h"
#include "platform/CTime.h"

bool ApplyFactorySettings(CCardSetupSheet& sheet, std::string_view question, const CCardDef& factory,
                          int line) {
    if (CMessageBox::Show(question, sheet.windowTitle().toStdString(), MessageButtons::OkCancel,
                          MessageIcon::Question) != IDOK) {
        return false;
    }
    CCardDef* card = sheet.GetCardOrTemplate();
    if (card == nullptr) {
        return false;
    }
    // Both calls get the same line, so the time goes with the settings that changed.
    card->CopySettingsFrom(&factory, line);
    card->SetLineTime(CTime::GetCurrentTime(), line);
    // Reloading comes last, so the pages read the new values.
    sheet.ForEachCardPage([](CCardSetupPage& page) { page.OnCardSelected(); }, true);
    return true;
}
