/*
 * Sets up the services the function sheets work on and plays the user on a modal sheet. The
 * constructor points the services at the fixture's own members, so the pages and the test look at
 * the same map, groups and recording. Run opens a key's sheet and lets a script act on it from a
 * timer inside the modal loop, and TakeMessages then tells which message boxes came up.
 */
#include "tests/editor_pages/PagesFixture.h"

#include <QApplication>
#include <QTimer>

#include "editor/pages/engine/CTablePage.h"
#include "editor/pages/function/FunctionNames.h"
#include "editor/pages/function/FunctionPageFactory.h"
#include "model/cards/CCardDef.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTrcTelInfo.h"
#include "model/cards/CTriInfo.h"
#include "model/cards/NewCardDef.h"

CPagesTest::CPagesTest() {
    m_services.map = &m_map;
    m_services.functionHints = &m_hints;
    m_services.functionHintsFile = m_root / "OPFN00.DAT";
    m_services.workGroup = &m_workGroup;
    m_services.runGroup = &m_runGroup;
    m_services.groups = &m_groups;
    m_services.macroSteps = &m_steps;
    m_services.efj = &m_efj;
}

std::unique_ptr<CKelvoKey> CPagesTest::MakeKey(int type) {
    auto key = std::make_unique<CKelvoKey>();
    key->m_wFunctionTypeId = static_cast<uint16_t>(type);
    // Number, name and function object must come from one type: Run picks the pages by the number.
    key->SetFunctionName(GetFunctionTypeName(type));
    key->SetFunction(CreateFunction(type));
    return key;
}

int CPagesTest::Run(CKelvoKey& key, const std::function<void(CFunctionSheet&)>& script) {
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* sheet = dynamic_cast<CFunctionSheet*>(QApplication::activeModalWidget());
        if (sheet == nullptr) {
            ADD_FAILURE() << "no sheet is up";
            return;
        }
        script(*sheet);
        // A script that leaves the sheet open would otherwise block Run for good.
        if (sheet->isVisible()) {
            sheet->reject();
        }
    });
    // Must start before the sheet opens, because the next call returns only when the sheet is
    // closed. The timer fires once the sheet's own event loop runs.
    timer.start(0);
    const int result = CreateFunctionPages(key.m_wFunctionTypeId, key, m_services, nullptr);
    return result;
}

void CPagesTest::AddCard(const std::string& name, int32_t type, uint16_t cage, uint16_t slot) {
    std::unique_ptr<CCardDef> card;
    switch (type) {
        case kCardTypeTrc:
            card = std::make_unique<CTrcInfo>();
            break;
        case kCardTypeTri:
            card = std::make_unique<CTriInfo>();
            break;
        case kCardTypePic:
            card = std::make_unique<CPicInfo>();
            break;
        case kCardTypeQpl:
            card = std::make_unique<CQplInfo>();
            break;
        case kCardTypeQti:
            card = std::make_unique<CQtiInfo>();
            break;
        case kCardTypeTrTel:
            card = std::make_unique<CTrcTelInfo>();
            break;
        default:
            card = NewCardDef(type);
            break;
    }
    card->m_card.m_nCardType = type;
    card->m_card.m_wCage = cage;
    card->m_card.m_wSlot = slot;
    m_map.m_qelInfo.SetCard(name, std::move(card));
}

std::vector<std::string> CPagesTest::TakeMessages() {
    std::vector<std::string> messages;
    const auto asked = m_boxes->Asked();
    // The host keeps all its messages, so the count already seen marks where to go on: with two
    // taken and three asked, only the one at index 2 is returned.
    for (size_t i = m_seenMessages; i < asked.size(); ++i) {
        messages.push_back(asked[i].text);
    }
    m_seenMessages = asked.size();
    return messages;
}

CTablePage* CPagesTest::ActivePage(CFunctionSheet& sheet) {
    // Null when the active page is not a table page.
    return dynamic_cast<CTablePage*>(sheet.GetActivePage());
}
