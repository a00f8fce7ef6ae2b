#include "runtime/ui/screens/KeyViewFactory.h"

#include <array>
#include <cstdint>

#include "model/MacroMaps.h"
#include "model/functions/CRecorder.h"
#include "model/keys/CKelvoKey.h"
#include "runtime/ui/keys/CAliTextKey.h"
#include "runtime/ui/keys/CChannelCellKey.h"
#include "runtime/ui/keys/CIndicatorKey.h"
#include "runtime/ui/keys/CMessageTextKey.h"
#include "runtime/ui/keys/CRecorderKey.h"
#include "runtime/ui/keys/CScreenKey.h"
#include "runtime/ui/keys/CTddFormKey.h"
#include "runtime/ui/keys/CTextDisplayKey.h"
#include "runtime/ui/keys/CTimerKey.h"
#include "runtime/ui/tdd/CTddFormView.h"

namespace {

using Maker = std::unique_ptr<CScreenKey> (*)(CKelvoKey&, CKeyDocument*);

template <class T>
std::unique_ptr<CScreenKey> Make(CKelvoKey& key, CKeyDocument* document) {
    return std::make_unique<T>(key, document);
}

std::unique_ptr<CScreenKey> MakeMessageText(CKelvoKey& key, CKeyDocument* document) {
    return std::make_unique<CMessageTextKey>(key, document, theMessageBoxTexts);
}

// An external recorder key shows its recorder's display only for the
// "Display" command; any other command is a plain key.
std::unique_ptr<CScreenKey> MakeRecorder(CKelvoKey& key, CKeyDocument* document) {
    const auto* recorder = dynamic_cast<const CRecorder*>(key.GetFunction());
    if (recorder != nullptr && recorder->m_wCommand == 0) {
        return std::make_unique<CRecorderKey>(key, document);
    }
    return std::make_unique<CScreenKey>(key, document);
}

struct SKeyViewClass {
    uint16_t functionType;
    Maker make;
};

// Function types with a key view class of their own.
constexpr std::array<SKeyViewClass, 10> kKeyViewClasses{{
    {14, Make<CChannelCellKey>},   // Channel Cell
    {45, MakeRecorder},            // Recorder (External)
    {67, Make<CTimerKey>},         // Window Timer
    {71, MakeMessageText},         // Message Box Receive
    {84, Make<CIndicatorKey>},     // ANI Emergency Indicator
    {106, Make<CTextDisplayKey>},  // Phone Dial Display
    {121, Make<CTextDisplayKey>},  // Phone Caller ID Display
    {133, Make<CTextDisplayKey>},  // E911 ANI Display
    {134, Make<CAliTextKey>},      // E911 ALI Display
    {141, Make<CTddFormKey>},      // E911 TDD Display
}};

}  // namespace

std::unique_ptr<CScreenKey> CreateKeyView(CKelvoKey& key, CKeyDocument* document) {
    for (const SKeyViewClass& entry : kKeyViewClasses) {
        if (entry.functionType == key.m_wFunctionTypeId) {
            return entry.make(key, document);
        }
    }
    return std::make_unique<CScreenKey>(key, document);
}
