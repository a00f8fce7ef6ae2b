/*
 * Chooses the key view class for a stored key by the type number of its function and builds it
 * around that key and its document. One type needs a second look at the function's own data before
 * the choice is made. Whatever finds no special class ends at the plain screen key after the
 * switch, so the caller receives a view for every key and owns it.
 */
#include "runtime/ui/keys/KeyViewFactory.h"

#include <cstdint>

#include "model/functions/CRecorder.h"
#include "model/keys/CKelvoKey.h"
#include "runtime/ui/keys/CAliListKey.h"
#include "runtime/ui/keys/CAliTextKey.h"
#include "runtime/ui/keys/CAssignmentListKey.h"
#include "runtime/ui/keys/CBrowserKeyView.h"
#include "runtime/ui/keys/CCallerIdListKey.h"
#include "runtime/ui/keys/CChannelCellKey.h"
#include "runtime/ui/keys/CEFJGroupCellKey.h"
#include "runtime/ui/keys/CEFJQueueListKey.h"
#include "runtime/ui/keys/CEditScreenKey.h"
#include "runtime/ui/keys/CIndicatorKey.h"
#include "runtime/ui/keys/CListBoxScreenKey.h"
#include "runtime/ui/keys/CListControlKey.h"
#include "runtime/ui/keys/CMessageTextKey.h"
#include "runtime/ui/keys/CPhoneBookKey.h"
#include "runtime/ui/keys/CRecorderKey.h"
#include "runtime/ui/keys/CTddFormKey.h"
#include "runtime/ui/keys/CTddListKey.h"
#include "runtime/ui/keys/CTextDisplayKey.h"
#include "runtime/ui/keys/CTimerKey.h"

namespace {

// Only the recorder's display key (its first field 0) shows as a recorder
// display; its command keys are plain keys.
bool IsRecorderDisplay(const CData* function) {
    const auto* recorder = dynamic_cast<const CRecorder*>(function);
    // The null test must come first, since the cast fails for a function of another class.
    return recorder != nullptr && recorder->m_wCommand == 0;
}

}  // namespace

std::unique_ptr<CScreenKey> CreateKeyView(CKelvoKey& key, CKeyDocument* document,
                                          const CMessageBoxID2TextMap& messageTexts) {
    // The function is examined before a view is built, because the view takes over the function
    // object from the key.
    const CData* function = key.GetFunction();
    // A key without a function counts as type 0, which has no case and so leads to the plain view.
    const uint16_t type = function != nullptr ? function->FunctionTypeId() : 0;
    switch (type) {
        case 6:
            return std::make_unique<CAssignmentListKey>(key, document);
        case 14:
            return std::make_unique<CChannelCellKey>(key, document);
        case 31:
            return std::make_unique<CListBoxScreenKey>(key, document);
        case 45:
            if (IsRecorderDisplay(function)) {
                return std::make_unique<CRecorderKey>(key, document);
            }
            // A recorder key with a command other than 0, say 3, leaves the switch here and
            // becomes a plain key.
            break;
        case 67:
            return std::make_unique<CTimerKey>(key, document);
        case 70:
            return std::make_unique<CEditScreenKey>(key, document);
        case 71:
            // Only this view is handed the message texts, by reference, so the map has to live as
            // long as the view may use it.
            return std::make_unique<CMessageTextKey>(key, document, messageTexts);
        case 74:
            return std::make_unique<CPhoneBookKey>(key, document);
        case 82:
            return std::make_unique<CCallerIdListKey>(key, document);
        case 84:
            return std::make_unique<CIndicatorKey>(key, document);
        case 88:
        case 92:
            return std::make_unique<CEFJQueueListKey>(key, document);
        case 94:
            return std::make_unique<CEFJGroupCellKey>(key, document);
        case 101:
            return std::make_unique<CVotedAniListKey>(key, document);
        // One class serves all three types; its Setup looks at the type again to decide between
        // one and two lines.
        case 106:
        case 121:
        case 133:
            return std::make_unique<CTextDisplayKey>(key, document);
        case 118:
            return std::make_unique<CListScreenKey>(key, document);
        case 129:
            return std::make_unique<CAliListKey>(key, document);
        case 134:
            return std::make_unique<CAliTextKey>(key, document);
        case 141:
            return std::make_unique<CTddFormKey>(key, document);
        case 147:
            return std::make_unique<CTddListKey>(key, document);
        case 154:
        case 156:
            return std::make_unique<CBrowserKeyView>(key, document);
        default:
            break;
    }
    // Reached by the default case and by the recorder's command keys. A type that gets a class of
    // its own needs a case above, or it silently shows as a plain key.
    return std::make_unique<CScreenKey>(key, document);
}
