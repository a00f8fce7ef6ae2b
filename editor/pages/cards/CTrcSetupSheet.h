#pragma once

#include <memory>
#include <vector>

#include "editor/pages/cards/CCardSetupSheet.h"
#include "editor/pages/sheets/CUserHintBasePage.h"

class CTrcInfo;
class CTrcKeyingPage;
class CTrcSetupPage;
class QLineEdit;

// The "Transmit Receive Card Setup" sheet: a TRC's functions, levels,
// timing, tones, wiring, keying frequencies with their busy/mute relations
// and ANI decoding, then the Help page (setup hint section 4). Its template
// card is a TRC without a frequency.
class CTrcSetupSheet : public CCardSetupSheet {
public:
    static constexpr uint16_t kHintSection = 4;
    static constexpr int kMaxFrequenciesId = 270;
    static constexpr int kMaxFrequencies = 16;

    CTrcSetupSheet(QWidget* parent, CQelMap& editorMap, const CCardSheetRequest& request);
    ~CTrcSetupSheet() override;

    // The current TRC, else the template.
    CTrcInfo* Trc() const;
    CTrcKeyingPage& KeyingPage() const { return *m_pKeying; }

    // "Max. Frequencies" lost the focus on a page: the count is clamped to
    // 1 to 16, frequencies named "<card> F<n>" are added at once, surplus
    // ones are dropped once the event loop comes back (after the Keying
    // page stored the relations of the frequency it shows).
    void OnMaxFrequenciesLeft(CTrcSetupPage& page, QLineEdit& edit);
    // "Factory": after the question, every setting but the pairing takes its
    // default, the card is stamped and loses its frequencies.
    void OnFactory(CTrcSetupPage& page);

private:
    void DropSurplusFrequencies();

    std::vector<std::unique_ptr<CTrcSetupPage>> m_pages;
    CTrcKeyingPage* m_pKeying = nullptr;
    CUserHintBasePage m_helpPage;
};
