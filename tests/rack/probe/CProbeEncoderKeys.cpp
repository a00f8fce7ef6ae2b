/*
 * Builds a set of paging keys and a selected channel, then works them by signals. The first signal
 * fills the encoder call stack through the format and pad keys, and later ones press and release
 * Send in turn. Tick advances the stack's timers between signals and watches the channel's
 * transmit state. The keys act on each other through the shared call stack and the installed key
 * family host, which therefore has to be in place before the first key is built and until the last
 * is gone.
 */
#include "tests/rack/probe/CProbeEncoderKeys.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "model/CData.h"
#include "model/functions/CEncoderFormat.h"
#include "model/functions/CEncoderPad.h"
#include "model/functions/CEncoderSingleButton.h"
#include "model/functions/CEncoderStack.h"
#include "model/functions/EncoderFormats.h"
#include "model/functions/PlainEncoderFunctions.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/paging/CEncoderCallStack.h"
#include "runtime/keys/paging/CEncoderEntryView.h"
#include "runtime/keys/paging/CEncoderStackView.h"
#include "runtime/keys/radio/ChannelSelection.h"
#include "tests/rack/probe/CProbeKeyView.h"
#include "tests/rack/probe/CProbeReporter.h"

namespace {

constexpr uint16_t kTypeSelect = 47;
// Serves as Enter's digit value and as its index in m_pads, since the constructor builds the pads
// from 0 up to this number in order.
constexpr uint16_t kEnter = 16;

// The encoder keys' entry display and stack list in one key view; the
// stack's rows are reported as they change.
class CProbeEncoderView final : public CProbeKeyView, public CEncoderEntryView, public CEncoderStackView {
public:
    CProbeEncoderView(CProbeReporter& reporter, std::unique_ptr<CData> function, std::string caption)
        : CProbeKeyView(std::move(function)), m_reporter(reporter), m_caption(std::move(caption)) {}

    const char* GetCaption() const override { return m_caption.c_str(); }

    void AppendText(std::string_view text) override { m_text += text; }
    void DeleteLastChars(int n) override {
        // A negative n counts as 0 and a larger one as the whole text: with "abc" and n = 5,
        // min(3, 5) = 3 characters go and the text is empty.
        m_text.erase(m_text.size() - std::min(m_text.size(), static_cast<size_t>(std::max(n, 0))));
    }
    void ClearText() override { m_text.clear(); }
    std::string GetText() const override { return m_text; }

    void SetTitle(std::string_view) override {}
    // A negative n appends, and n then becomes the new row's index for the report: with two rows,
    // -1 adds and reports row 2. An existing index is overwritten, and one past the end is dropped
    // without a report.
    void SetLine(std::string_view text, int n) override {
        if (n < 0) {
            m_rows.emplace_back(text);
            n = static_cast<int>(m_rows.size()) - 1;
        } else if (static_cast<size_t>(n) < m_rows.size()) {
            m_rows[static_cast<size_t>(n)] = std::string(text);
        } else {
            return;
        }
        m_reporter.Report("encoder row " + std::to_string(n) + " " + m_rows[static_cast<size_t>(n)]);
    }
    // Removing rows is silent; a report comes just from SetLine.
    void DeleteLastLine() override {
        if (!m_rows.empty()) {
            m_rows.pop_back();
        }
    }
    void ClearLines() override { m_rows.clear(); }
    void DeleteSelectedLine() override {}
    // No row can be selected in this view, which is why DeleteSelectedLine has nothing to do.
    int GetSelection() const override { return -1; }

private:
    CProbeReporter& m_reporter;
    std::string m_caption;
    std::string m_text;
    std::vector<std::string> m_rows;
};

// The binding is set while the data is still at hand, before it moves into the view, and the
// handler is created last, once the key has its view and data. The view keeps a reference to the
// reporter, which must outlive the key.
std::unique_ptr<CRtFunction> Key(CProbeReporter& reporter, std::unique_ptr<CData> data,
                                 std::string caption = {}) {
    data->m_wBindingKind = BIND_NOT_BOUND;
    auto key = std::make_unique<CRtFunction>(
        std::make_unique<CProbeEncoderView>(reporter, std::move(data), std::move(caption)));
    key->CreateHandler(0);
    return key;
}

}  // namespace

CProbeEncoderKeys::CProbeEncoderKeys(CProbeReporter& reporter, uint16_t channel, int pages)
    : m_reporter(reporter), m_channel(channel), m_nPages(pages) {
    // The host is installed ahead of the keys, and the destructor takes it out after them.
    InstallKeyFamilyHost(&m_paging);
    m_display = Key(reporter, std::make_unique<CEncoderEntryDisplay>());
    auto stack = std::make_unique<CEncoderStack>();
    stack->m_bDisplayCapCode = 1;
    stack->m_wTimeout = 15;
    m_stack = Key(reporter, std::move(stack));
    auto format = std::make_unique<CEncoderFormat>();
    auto plan = std::make_unique<CEncoderFormat1Plus1>();
    plan->m_fLevel = -10.0F;
    format->m_pFormat = std::move(plan);
    m_format = Key(reporter, std::move(format), "Fire Tones");
    // The loop includes kEnter, giving 17 pads, so OnSignal can use each digit directly as an
    // index.
    for (uint16_t digit = 0; digit <= kEnter; ++digit) {
        auto pad = std::make_unique<CEncoderPad>();
        pad->m_wDigit = digit;
        m_pads.push_back(Key(reporter, std::move(pad)));
    }
    m_send = Key(reporter, std::make_unique<CEncoderSend>());
    // One button that pages "012" in the same format and sends it at once.
    auto single = std::make_unique<CEncoderSingleButton>();
    auto singlePlan = std::make_unique<CEncoderFormat1Plus1>();
    singlePlan->m_fLevel = -10.0F;
    single->m_pFormat = std::move(singlePlan);
    single->m_strCallNumber = "012";
    single->m_bAutoSend = 1;
    m_single = Key(reporter, std::move(single), "Engine 1");

    m_selectData = std::make_unique<CData>(kTypeSelect, nullptr, 0xFFFF);
    m_selectData->m_wBindingKind = BIND_TRC;
    // When the table has no such card, m_card keeps its default and the handler is still
    // registered and selected.
    if (const CCardDef* card = TheCardTable().GetCard(channel)) {
        m_selectData->m_card = card->m_card;
    }
    m_select = std::make_unique<CKeyPressHndlr>();
    // This is a raw pointer to data held in m_selectData, which is declared before m_select and so
    // is destroyed after it.
    m_select->m_pFunctionData = m_selectData.get();
    m_select->RegisterHandler();
    // Adding the handler to the list selects the channel without running a key press.
    ThePositionRuntime().SelectionList().Add(m_select.get());
}

CProbeEncoderKeys::~CProbeEncoderKeys() {
    // The handler has to leave the list while it still exists, as the list was given a plain
    // pointer. The keys then go in the reverse of the order they were built in.
    ThePositionRuntime().SelectionList().Remove(m_select.get());
    m_single.reset();
    m_send.reset();
    m_pads.clear();
    m_format.reset();
    m_stack.reset();
    m_display.reset();
    // m_paging is a member and dies with this object, so the installed pointer must be withdrawn
    // here.
    InstallKeyFamilyHost(nullptr);
}

void CProbeEncoderKeys::Touch(CRtFunction& key) {
    RunKeyPressFlow({.key = &key, .event = 1});
    RunKeyPressFlow({.key = &key, .event = 0});
}

void CProbeEncoderKeys::OnSignal() {
    const int step = m_nSignals++;
    if (step == 0) {
        // The format is touched once, ahead of all pages. Each page then touches 0, 1, 2 and
        // Enter, so two pages make eight pad touches.
        Touch(*m_format);
        for (int page = 0; page < m_nPages; ++page) {
            for (const uint16_t digit : {uint16_t{0}, uint16_t{1}, uint16_t{2}, kEnter}) {
                Touch(*m_pads[digit]);
            }
        }
        m_reporter.Report("encoder stacked " + std::to_string(EncoderCallStack().GetCount()));
        return;
    }
    // Steps count on from 1, so odd ones press and even ones release: 1 press, 2 release, 3 press.
    const int event = step % 2 == 1 ? 1 : 0;
    const int accepted = RunKeyPressFlow({.key = m_send.get(), .event = event});
    m_reporter.Report(std::string(event == 1 ? "encoder send press " : "encoder send release ") +
                      std::to_string(accepted));
}

void CProbeEncoderKeys::Tick() {
    // The timers run first, so the state read below already reflects what this tick did to it.
    EncoderCallStack().Tick();
    const auto* trc = dynamic_cast<const CRtTrcInfo*>(TheCardTable().GetCard(m_channel));
    // A channel with no card, or with a card of another type, counts as state -1. m_nReported
    // starts at 0, so such a channel is reported once at the first tick, while one that starts in
    // state 0 stays silent until it changes.
    const int32_t state = trc != nullptr ? trc->GetTransmitStateWord() : -1;
    if (state != m_nReported) {
        m_nReported = state;
        m_reporter.Report("encoder channel state " + std::to_string(state));
    }
}
