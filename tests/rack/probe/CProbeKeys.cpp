/*
 * Builds the keys that the options ask for and, at each signal, presses and releases them through
 * the same key press flow, reporting what each press returned. The constructor makes each key on
 * its own view with its handler, and the keys then live until the destructor. m_bReleaseNext and
 * m_nNextPress carry the turn from one signal to the next. The telephone line controller is set up
 * only once the screens are ready, and only if a phone cell was built.
 */
#include "tests/rack/probe/CProbeKeys.h"
#include "runtime/core/app/CPositionRuntime.h"

#include <string>
#include <utility>

#include "model/CData.h"
#include "model/FunctionFactory.h"
#include "model/cards/CCardDef.h"
#include "model/functions/CAssignmentPlaceHolder.h"
#include "model/functions/CAuxiliaryInput.h"
#include "model/functions/OneFieldPhoneFunctions.h"
#include "model/screens/CScreenFile.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/keys/assign/AssignmentOps.h"
#include "runtime/keys/assign/CAssignableChannelHndlr.h"
#include "runtime/keys/auxio/CAuxiliaryInputHndlr.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/core/PendingModeFunction.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/PhoneLinesShownHere.h"
#include "tests/rack/probe/CProbeAliView.h"
#include "tests/rack/probe/CProbeReporter.h"
#include "tests/rack/probe/CProbeReportingView.h"

namespace {

// "Latched Input w/ Cross Indicate".
constexpr uint16_t kLatchedCrossInput = 2;
constexpr uint16_t kTypePhoneRelease = 104;
constexpr uint16_t kTypePhoneCell = 103;
constexpr uint16_t kTypeE911AliDisplay = 134;

// A key on its reporting view, its handler made and registered as the
// screen's keys are.
std::unique_ptr<CRtFunction> MakeKey(CProbeReporter& reporter, const std::string& name,
                                     std::unique_ptr<CData> function, const std::string& caption = {}) {
    auto view = std::make_unique<CProbeReportingView>(reporter, name, std::move(function), caption);
    auto key = std::make_unique<CRtFunction>(std::move(view));
    key->CreateHandler(0);
    return key;
}

// Binds the function to the card at the index (left unbound when there is
// none, so that the key refuses as on a screen without the card).
void BindToTrc(CData& function, uint16_t cardIndex) {
    // The kind is set even when no card is found, so only m_card tells a bound key from an unbound
    // one.
    function.m_wBindingKind = BIND_TRC;
    if (const CCardDef* card = TheCardTable().GetCard(cardIndex)) {
        function.m_card = card->m_card;
    }
}

}  // namespace

CProbeKeys::CProbeKeys(CProbeReporter& reporter, const SProbeKeyOptions& options)
    : m_reporter(reporter), m_screenPresses(options.screenPresses) {
    if (options.placeHolder) {
        // This selection is held outside the object and is made before the place holder key
        // exists, so the key's handler is created with the position already chosen. The destructor
        // puts it back to none.
        SetSelectedAssignmentPosition(options.placeHolder->position);
        auto data = std::make_unique<CAssignmentPlaceHolder>();
        data->m_wBindingKind = BIND_ASSIGNABLE;
        data->m_wAssignableChannel = static_cast<uint16_t>(options.placeHolder->number);
        m_placeHolder = MakeKey(reporter, "holder", std::move(data));
    }
    if (options.assignChannel) {
        std::unique_ptr<CData> data = CreateFunctionObject(CAssignableChannelHndlr::kFunctionType);
        BindToTrc(*data, *options.assignChannel);
        m_channel = MakeKey(reporter, "channel", std::move(data),
                            TheCardTable().CardNameAt(static_cast<uint16_t>(*options.assignChannel >> 4),
                                                      *options.assignChannel & 0x0F));
    }
    if (options.auxInput) {
        auto data = std::make_unique<CAuxiliaryInput>();
        BindToTrc(*data, options.auxInput->card);
        data->m_wInputType = kLatchedCrossInput;
        data->m_wIoPort = static_cast<uint16_t>(options.auxInput->port);
        m_input = MakeKey(reporter, "input", std::move(data));
    }
    if (!options.phoneLine.empty()) {
        auto data = std::make_unique<CPhoneCell>();
        data->m_strLineName = options.phoneLine;
        m_phoneCell = MakeKey(reporter, "cell", std::move(data));
        // Made together with the cell, so OnSignal needs to test only m_phoneCell before it uses
        // either key.
        m_phoneRelease = MakeKey(reporter, "release", CreateFunctionObject(kTypePhoneRelease));
    }
    if (!options.screen.empty()) {
        CScreenFile screen;
        // A failed load is reported but does not stop the construction; the loop below goes over
        // whatever keys the screen holds.
        if (!screen.LoadFile(options.screen)) {
            reporter.Report("screen unreadable");
        }
        for (size_t i = 0; i < screen.Keys().size(); ++i) {
            // Numbers start at 1 and count every key of the file, also those skipped below. If the
            // second key has no function, the third is still "screen3". That leaves 0 free to mean
            // "no choice" in screenKey.
            const size_t number = i + 1;
            const CData* function = screen.Keys()[i]->GetFunction();
            if (function == nullptr || (options.screenKey != 0 && number != options.screenKey)) {
                continue;
            }
            // Reached only by keys that are kept, so a phone cell filtered out by screenKey does
            // not cause the line controller to be set up.
            m_bHasPhoneCell = m_bHasPhoneCell || function->FunctionTypeId() == kTypePhoneCell;
            if (function->FunctionTypeId() == kTypeE911AliDisplay) {
                // This type needs a different view from the one MakeKey gives, so the key is put
                // together here by the same steps: view, key, handler.
                auto key = std::make_unique<CRtFunction>(
                    std::make_unique<CProbeAliView>(reporter, function->Clone()));
                key->CreateHandler(0);
                m_screenKeys.emplace_back(number, std::move(key));
            } else {
                // The function is cloned because the screen file is local to this block and is
                // gone once the keys are built, while each view owns its function.
                m_screenKeys.emplace_back(
                    number, MakeKey(reporter, "screen" + std::to_string(number), function->Clone()));
            }
        }
    }
}

CProbeKeys::~CProbeKeys() {
    // Cleared before any key is destroyed, so that no key function of this object stays set as the
    // pending mode. The keys then go in the reverse of the order they were built in.
    SetPendingModeFunction(nullptr);
    m_screenKeys.clear();
    m_phoneRelease.reset();
    m_phoneCell.reset();
    m_input.reset();
    m_channel.reset();
    m_placeHolder.reset();
    SetSelectedAssignmentPosition(kNoAssignmentPosition);
}

void CProbeKeys::OnSignal() {
    // Both keys are needed: a channel key or a place holder on its own is built but not pressed by
    // a signal.
    if (m_channel && m_placeHolder) {
        // The channel key held while the place holder is pressed: the
        // channel's mode hands the place holder's press the channel.
        RunKeyPressFlow(*m_channel, 1, nullptr);
        const int assigned = RunKeyPressFlow(*m_placeHolder, 1, nullptr);
        RunKeyPressFlow(*m_placeHolder, 0, nullptr);
        RunKeyPressFlow(*m_channel, 0, nullptr);
        m_reporter.Report("assign " + std::to_string(assigned));
    }
    if (m_input) {
        const int taken = RunKeyPressFlow(*m_input, 1, nullptr);
        RunKeyPressFlow(*m_input, 0, nullptr);
        m_reporter.Report("input press " + std::to_string(taken));
    }
    if (m_phoneCell) {
        // The turn changes at each signal whether or not the press was taken, so a refused cell
        // press is still followed by a release press.
        CRtFunction& key = m_bReleaseNext ? *m_phoneRelease : *m_phoneCell;
        const int taken = RunKeyPressFlow(key, 1, nullptr);
        RunKeyPressFlow(key, 0, nullptr);
        m_reporter.Report(std::string(m_bReleaseNext ? "release" : "cell") + " press " +
                          std::to_string(taken));
        m_bReleaseNext = !m_bReleaseNext;
    }
    // With presses {3, 1} the signals press keys 3, 1, 3, 1 and so on, the remainder wrapping the
    // counter round the list. An empty list gives 0, which presses every screen key.
    const size_t pressed =
        m_screenPresses.empty() ? 0 : m_screenPresses[m_nNextPress++ % m_screenPresses.size()];
    for (const auto& [number, key] : m_screenKeys) {
        // A number that matches no kept key presses nothing and reports nothing, yet still uses up
        // its turn.
        if (pressed != 0 && number != pressed) {
            continue;
        }
        const int taken = RunKeyPressFlow(*key, 1, nullptr);
        RunKeyPressFlow(*key, 0, nullptr);
        m_reporter.Report("screen press " + std::to_string(number) + " " + std::to_string(taken));
    }
}

void CProbeKeys::OnScreensReady() {
    // The cell may come from the phoneLine option or from the screen file; either is enough.
    if (m_phoneCell || m_bHasPhoneCell) {
        // As the position program: the lines with a phone cell here first.
        MarkPhoneLinesShownHere();
        ThePositionRuntime().Part<CPhoneLineManager>().InitHandler();
    }
}
