/*
 * Builds, archives and copies the keys of a screen and keeps their behaviour in line with their
 * function type. The type id is held apart from the function object, so the two can disagree; the
 * type rules check the object's class before they touch it. Loading ends by applying those rules,
 * which means that stored action, style, line count and some texts may be replaced at once.
 * Copying and construction from a key default take the values as they are, without applying the
 * rules.
 */
#include "model/keys/CKelvoKey.h"

#include <algorithm>

#include "model/FunctionFactory.h"
#include "model/TrimText.h"
#include "model/functions/CAlert.h"
#include "model/functions/CAlertMic.h"
#include "model/functions/CAuxiliaryOutput.h"
#include "model/functions/CEncoderFormat.h"
#include "model/functions/CEncoderSingleButton.h"
#include "model/functions/CMessageBoxSend.h"
#include "model/keys/CKeyDefault.h"
#include "model/keys/KeyTypeTable.h"
#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CKelvoKey, CObject, 0)

namespace {

// Button operation 1 of an alert: "Momentary".
constexpr int32_t kButtonMomentary = 1;
// Output types of an auxiliary output: 0 to 4, of which 1 is "Momentary".
constexpr uint16_t kOutputMomentary = 1;
constexpr uint16_t kLastOutputType = 4;

// Texts that go from a key into its function are cut to this many
// characters before they are trimmed.
constexpr size_t kFunctionTextLength = 31;

// The cut comes first, so blanks that are trimmed afterwards still count toward the 31 characters
// and the result can be shorter than that.
std::string CutAndTrim(const std::string& text) {
    std::string result = text.substr(0, kFunctionTextLength);
    TrimText(result);
    return result;
}

}  // namespace

CKelvoKey::CKelvoKey(const CKeyDefault* keyDefault) {
    if (keyDefault == nullptr) {
        return;
    }
    // The type id is taken from the clone so that the two agree; a default without a function
    // leaves the id at 0, yet its look is still copied below.
    if (const CData* function = keyDefault->GetFunction()) {
        m_pFunction = function->Clone();
        m_wFunctionTypeId = m_pFunction->FunctionTypeId();
    }
    const CKeyGraphicsDefault& look = keyDefault->m_graphics;
    m_strComment = look.m_strComment;
    m_nWidth = look.m_nWidth;
    m_nHeight = look.m_nHeight;
    m_nAction = look.m_nAction;
    m_nStyle = look.m_nStyle;
    m_nLines = look.m_nLines;
    m_offLook.CopyFrom(look.m_offLook);
    m_onLook.CopyFrom(look.m_onLook);
}

CKelvoKey::~CKelvoKey() = default;

void CKelvoKey::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The two key words are int32_t in memory but WORDs in the file, so just the low 16 bits
        // survive: 65537 would come back as 1.
        ar << static_cast<uint32_t>(1) << static_cast<uint16_t>(m_nKeyWordA)
           << static_cast<uint16_t>(m_nKeyWordB) << m_wKeyWordC << m_strKeyLabel << m_strFunctionName
           << m_wFunctionTypeId << m_strComment;
        ar.WriteObject(m_pFunction.get());
        ar << m_nX << m_nY << m_nWidth << m_nHeight << m_nAction << m_nStyle << m_nLines << m_strKeyTextD
           << m_strKeyTextE;
        m_offLook.Serialize(ar);
        m_onLook.Serialize(ar);
        return;
    }
    uint32_t version = 0;
    // WORD-sized locals match the file's layout; the wider members are filled from them
    // afterwards.
    uint16_t wordA = 0;
    uint16_t wordB = 0;
    ar.ReadIntegers(version, wordA, wordB, m_wKeyWordC);
    ar >> m_strKeyLabel >> m_strFunctionName >> m_wFunctionTypeId >> m_strComment;
    m_nKeyWordA = wordA;
    m_nKeyWordB = wordB;
    m_pFunction = ar.ReadObject<CData>();
    ar.ReadIntegers(m_nX, m_nY, m_nWidth, m_nHeight, m_nAction, m_nStyle, m_nLines);
    ar >> m_strKeyTextD >> m_strKeyTextE;
    m_offLook.Serialize(ar);
    m_onLook.Serialize(ar);
    // The line count sizes the key's text lines; keep it in range whatever
    // the file holds.
    m_nLines = std::clamp(m_nLines, kMinLines, kMaxLines);
    // Runs last because it needs the type id, the function and both looks, and it may change any
    // of these but the id.
    ApplyTypeDefaults();
}

CKelvoKey& CKelvoKey::CopyFrom(const CKelvoKey& other) {
    if (&other == this) {
        return *this;
    }
    m_nKeyWordA = other.m_nKeyWordA;
    m_nKeyWordB = other.m_nKeyWordB;
    m_wKeyWordC = other.m_wKeyWordC;
    m_strKeyLabel = other.m_strKeyLabel;
    m_strFunctionName = other.m_strFunctionName;
    m_wFunctionTypeId = other.m_wFunctionTypeId;
    m_strComment = other.m_strComment;
    // Dropped first, so that a source without a function leaves this key without one too.
    m_pFunction.reset();
    if (other.m_pFunction != nullptr) {
        m_pFunction = other.m_pFunction->Clone();
    }
    m_nX = other.m_nX;
    m_nY = other.m_nY;
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
    m_nAction = other.m_nAction;
    m_nStyle = other.m_nStyle;
    m_nLines = other.m_nLines;
    m_strKeyTextD = other.m_strKeyTextD;
    m_strKeyTextE = other.m_strKeyTextE;
    m_offLook.CopyFrom(other.m_offLook);
    m_onLook.CopyFrom(other.m_onLook);
    // The control belongs to this key and is not copied; it is refreshed last so that it sees the
    // complete new state.
    if (m_pControl != nullptr) {
        m_pControl->Refresh(*this);
    }
    return *this;
}

// The row's action is set first and the switch then overrides it where needed. The row's line
// count is applied just in the first group of cases and in the default case, so the other listed
// types keep the count they have.
void CKelvoKey::ApplyTypeDefaults() {
    const uint16_t type = m_wFunctionTypeId;
    const KeyTypeRow& row = GetKeyTypeDefaults(type);
    // The function object, when it is of the class this key's type expects.
    CData* const function = IsFunctionOfType(m_pFunction.get(), type) ? m_pFunction.get() : nullptr;

    m_nAction = row.action;
    if (type != 21 && type != 55) {  // channel and speaker volume keep their orientation
        m_nStyle = row.style;
    }
    switch (type) {
        case 0:
        case 31:
        case 70:
        case 71:
            m_nAction = KEY_ACTION_NO_FEEDBACK;
            m_nLines = row.lines;
            break;
        case 14:  // the stored line count stands
            break;
        case 8:
            m_nAction = KEY_ACTION_MOMENTARY;
            break;
        case 10:
        case 16:
        case 37:
            // The binding decides: a key bound to a channel cell control latches, and any other
            // binding makes it momentary. Without a matching function the row's action stands.
            if (function != nullptr) {
                m_nAction = function->m_wBindingKind == BIND_CHANNEL_CELL_CONTROL ? KEY_ACTION_LATCHING
                                                                                  : KEY_ACTION_MOMENTARY;
            }
            break;
        case 1:
        case 9:
        case 25:
        case 30:
        case 72:
        case 120:
            ApplyFunctionSteps(type, function);
            break;
        case 28:
            if (function != nullptr) {
                // This changes the function object, not the key, so the binding it had before is
                // lost.
                function->m_wBindingKind = BIND_CHANNEL_CELL_CONTROL;
            }
            break;
        case 29:
            // Fixed captions: whatever texts the key held are replaced, on load as well.
            m_offLook.m_strText = "SEND";
            m_onLook.m_strText = "ABORT";
            break;
        case 46:
        case 50:
        case 54:
        case 58:
        case 68:
        case 81:
            if (function != nullptr) {
                m_nAction = KEY_ACTION_LATCHING;
            }
            break;
        case 69:
            if (function != nullptr && function->m_wBindingKind == BIND_SELECTED_CHANNEL) {
                m_nAction = KEY_ACTION_MOMENTARY;
            }
            break;
        default:
            m_nLines = row.lines;
            break;
    }
}

// A failed downcast, including that of a null function, skips the step and leaves the row's action
// or the function's text as it was.
void CKelvoKey::ApplyFunctionSteps(uint16_t type, CData* function) {
    switch (type) {
        case 1:
            if (const auto* alert = DynamicDowncast<CAlert>(function)) {
                // Momentary needs both conditions: operation 1 bound to a channel cell control
                // still latches.
                m_nAction = (alert->m_wButtonOperation == kButtonMomentary &&
                             alert->m_wBindingKind != BIND_CHANNEL_CELL_CONTROL)
                                ? KEY_ACTION_MOMENTARY
                                : KEY_ACTION_LATCHING;
            }
            break;
        case 9:
            if (const auto* output = DynamicDowncast<CAuxiliaryOutput>(function)) {
                // Types 0 to 4 decide the action, with 1 momentary and the rest latching; a value
                // such as 5 keeps the row's action.
                if (output->m_wOutputType <= kLastOutputType) {
                    m_nAction = output->m_wOutputType == kOutputMomentary ? KEY_ACTION_MOMENTARY
                                                                          : KEY_ACTION_LATCHING;
                }
            }
            break;
        case 120:
            if (const auto* alert = DynamicDowncast<CAlertMic>(function)) {
                m_nAction = alert->m_nButtonOperation == kButtonMomentary ? KEY_ACTION_MOMENTARY
                                                                          : KEY_ACTION_LATCHING;
            }
            break;
        case 25:
            if (auto* format = DynamicDowncast<CEncoderFormat>(function)) {
                // The key's off text is the source here, so a name set in the function alone is
                // overwritten the next time the type defaults are applied.
                format->m_strFormatName = CutAndTrim(m_offLook.m_strText);
            }
            break;
        case 30:
            if (auto* page = DynamicDowncast<CEncoderSingleButton>(function)) {
                page->m_strVersion3Text = CutAndTrim(m_offLook.m_strText);
            }
            break;
        case 72:
            if (auto* send = DynamicDowncast<CMessageBoxSend>(function)) {
                // Taken from the on look, and whole: the 31-character cut does not apply to
                // messages.
                send->m_strMessageText = m_onLook.m_strText;
            }
            break;
        default:
            break;
    }
}

// Action, style and line count are not touched here; they are the business of ApplyTypeDefaults.
void CKelvoKey::ApplyFactoryLook() {
    const KeyTypeRow& row = GetKeyTypeDefaults(m_wFunctionTypeId);
    m_nWidth = row.width;
    m_nHeight = row.height;
    m_offLook.SetValuesFromTypeLook(row.off);
    m_onLook.SetValuesFromTypeLook(row.on);
}

// Labels are expected to have a blank on both sides of the dash: in "AB - CD" the dash is at 3, so
// the first two characters, "AB", are returned. The character before the dash is dropped without
// checking that it is a blank.
std::string CKelvoKey::GetNameLeft() const {
    const size_t dash = m_strKeyLabel.find('-');
    if (dash == std::string::npos || dash < 2) {
        return {};
    }
    return m_strKeyLabel.substr(0, dash - 1);
}

// Searches from the end, so "A - B - C" gives "C" here and "A" from GetNameLeft. When just one
// character follows the dash, dash + 2 equals the size, which substr accepts and answers with an
// empty string.
std::string CKelvoKey::GetNameRight() const {
    const size_t dash = m_strKeyLabel.rfind('-');
    if (dash == std::string::npos || dash + 1 >= m_strKeyLabel.size()) {
        return {};
    }
    return m_strKeyLabel.substr(dash + 2);
}
