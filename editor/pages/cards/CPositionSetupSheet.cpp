/*
 * Builds the setup sheet of a PIC card from row tables and page objects. A table row ties a
 * control id and label to a CPodInfo field with its limits or choices, while a Custom row has only
 * an id, a kind and a label, so its value has to be moved by page code that knows the id. The
 * constructor wraps the tables in pages, hands these to the base sheet in order, then sets a
 * default CPicInfo as the template card and adds the help page last. The sheet owns the pages; the
 * base gets plain pointers.
 */
#include "editor/pages/cards/CPositionSetupSheet.h"

#include "editor/pages/cards/CPositionSetupPage.h"
#include "editor/pages/cards/CPositionSpeakerPage.h"
#include "editor/pages/cards/CardRows.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CardChoices.h"
#include "model/hints/CHintData.h"
#include "model/hints/CHintInfo.h"
#include "model/sysmap/CQelMap.h"

namespace {

using EKind = CPositionSetupPage::EKind;
using namespace card_rows;
using page_rows::Custom;
using page_rows::EndGroup;
using page_rows::Group;

// Like the other tables here, this one is a function-local static: it is built on the first call
// and lives until the program ends, so the returned reference stays good for sheets opened later.
// Its rows come from the shared card page builder.
const CPageTable& PicTable() {
    static const CPageTable table{207, "PIC",
                                  CCardSetupPage::GroupedSharedRows("Current Setup Position (PIC)", nullptr)};
    return table;
}

// The last two numbers of a Real row are its lowest and highest value, so the dynamic microphone
// takes -75 to -40 where the headset takes -35 to 0. One group runs straight into the next, and a
// single EndGroup closes the last.
const CPageTable& PositionLevelsTable() {
    static const CPageTable table{
        206,
        "Levels",
        {
            CardName(),
            Group("Input Levels"),
            Real(424, "Headset Mic Sensitivity", &CPodInfo::m_fHeadsetMicSensitivity, -35, 0),
            Real(425, "Dynamic Mic Sensitivity", &CPodInfo::m_fDynamicMicSensitivity, -75, -40),
            Real(426, "Ext. Encoder Sensitivity", &CPodInfo::m_fExtEncoderSensitivity, -35, 0),
            Group("Telephone"),
            Real(427, "Talk-In Sensitivity ", &CPodInfo::m_fTalkInSensitivity, -35, 0),
            Real(428, "Talk-Out Level ", &CPodInfo::m_fTalkOutLevel, -30, 6),
            Flag(223, "Transmit Monitor", &CPodInfo::m_nTransmitMonitor),
            Real(430, "Phone Patch VOX Level ", &CPodInfo::m_fPhonePatchVoxLevel, -45, -10),
            Group("Record Outputs"),
            Real(431, "Select/Tx Record Level ", &CPodInfo::m_fSelectTxRecordLevel, -30, 6),
            Real(432, "Unselect Record Level ", &CPodInfo::m_fUnselectRecordLevel, -30, 6),
            EndGroup(),
        },
    };
    return table;
}

// The screen group is a Custom row and names no CPodInfo field, unlike its neighbours. EndGroup
// comes before the last two flags to keep them out of the telephone recorder's group. Limits and
// hints are separate, so a change from 2 to 20 seconds has to be made in both places.
const CPageTable& PositionMiscTable() {
    static const CPageTable table{
        212,
        "Miscellaneous",
        {
            CardName(),
            Choice(434, "Clock Display", kClockDisplayChoices, &CPodInfo::m_nClockDisplay),
            Choice(753, "Left Footswitch", kLeftFootswitchChoices, &CPodInfo::m_nLeftFootswitch),
            Choice(754, "Right Mouse", kRightMouseChoices, &CPodInfo::m_nRightMouse),
            Custom(CPositionSetupPage::kScreenGroupId, ERowKind::textCombo, "Screen Group"),
            Group("Select Internal Recorder"),
            Flag(664, "Enabled", &CPodInfo::m_nSelectRecorderEnabled),
            Real(668, "Vox Level", &CPodInfo::m_fSelectRecorderVoxLevel, -35, 0).Hint("-35 to 0 dB"),
            Real(665, "Stop Delay", &CPodInfo::m_fSelectRecorderStopDelay, 2, 20).Hint("2 to 20 sec."),
            Group("Telephone Internal Recorder"),
            Flag(666, "Enabled", &CPodInfo::m_nTelRecorderEnabled),
            Real(667, "Stop Delay", &CPodInfo::m_fTelRecorderStopDelay, 2, 20).Hint("2 to 20 sec."),
            Text(841, "Label", &CPodInfo::m_strTelRecorderLabel),
            EndGroup(),
            Flag(777, "Leased T1", &CPodInfo::m_nLeasedT1),
            Flag(852, "Select Tx Side Tone", &CPodInfo::m_nSelectTxSideTone),
        },
    };
    return table;
}

// The three groups repeat the labels "Enable" and "Relay", so only the id tells the controls
// apart: 701 and 702 belong to PTT, 703 and 704 to the phone, 765 and 766 to errors. All three
// choices share one list of relays.
const CPageTable& RelaysTable() {
    static const CPageTable table{
        263,
        "Relays",
        {
            CardName(),
            Group("PTT Relay"),
            Flag(701, "Enable", &CPodInfo::m_nPttRelayEnable),
            Choice(702, "Relay", kRelayChoices, &CPodInfo::m_nPttRelay),
            Group("Phone Relay"),
            Flag(703, "Enable", &CPodInfo::m_nPhoneRelayEnable),
            Choice(704, "Relay", kRelayChoices, &CPodInfo::m_nPhoneRelay),
            Group("Error Relay"),
            Flag(765, "Enable", &CPodInfo::m_nErrorRelayEnable),
            Choice(766, "Relay", kRelayChoices, &CPodInfo::m_nErrorRelay),
            EndGroup(),
        },
    };
    return table;
}

// The name has no field pointer in its row, so a new row of this sort also needs load and save
// code keyed by its id, in the way the speaker page treats its override box.
const CPageTable& QelCadTable() {
    static const CPageTable table{
        290,
        "QEL CAD I/F",
        {
            CardName(),
            Custom(CPositionSetupPage::kQelCadNameId, ERowKind::textEdit, "QEL CAD Position Name"),
        },
    };
    return table;
}

// The delay's 1 to 60 minutes stand here only as hint text, since a Custom row is given no limits;
// changing the hint changes no check.
const CPageTable& DimmerTable() {
    static const CPageTable table{
        293,
        "Screen Dimmer",
        {
            CardName(),
            Flag(CPositionSetupPage::kDimmerEnableId, "Enable Screen Dimmer",
                 &CPodInfo::m_nEnableScreenDimmer),
            Custom(CPositionSetupPage::kDimmerDelayId, ERowKind::intEdit, "Delay ").Hint("(1 - 60 minutes)"),
            Choice(773, "Level ", kDimmerLevelChoices, &CPodInfo::m_nDimmerLevel),
        },
    };
    return table;
}

// The first three flags take their ids from CPositionSetupPage, which lets page code refer to
// these controls by name. They still bind their fields directly, just as the plain 781 row does.
const CPageTable& NetworkTable() {
    static const CPageTable table{
        303,
        "Network",
        {
            CardName(),
            Flag(CPositionSetupPage::kNetworkEnableId, "Enable Network Operations",
                 &CPodInfo::m_nEnableNetwork),
            Flag(CPositionSetupPage::kE911LoggingId, "Enable E911 Line Logging",
                 &CPodInfo::m_nE911LineLogging),
            Flag(CPositionSetupPage::kAdminLoggingId, "Enable Admin. Line Logging",
                 &CPodInfo::m_nAdminLineLogging),
            Flag(781, "Enable Operator Login", &CPodInfo::m_nEnableOperatorLogin),
        },
    };
    return table;
}

// The three ring volumes are Custom rows without field or limits. The ALI position id is text,
// which lets an entry such as 01 keep its leading zero; its hinted range, 01 to 30, ends just
// below the 31 to 99 hinted for a QTI line.
const CPageTable& PhoneTable() {
    static const CPageTable table{
        319,
        "Phone",
        {
            CardName(),
            Group("Ring Volume Settings"),
            Custom(CPositionSetupPage::kRingMinimumId, ERowKind::intEdit, "Minimum"),
            Custom(CPositionSetupPage::kRingMaximumId, ERowKind::intEdit, "Maximum"),
            Custom(CPositionSetupPage::kRingDefaultId, ERowKind::intEdit, "Default"),
            EndGroup(),
            Choice(839, "Ring Sound Speaker", kRingSoundSpeakerChoices, &CPodInfo::m_nRingSoundSpeaker),
            Text(840, "E911 ALI POS ID", &CPodInfo::m_strE911AliPosId).Hint("(01-30)"),
        },
    };
    return table;
}

// The constructor asks for this table only when the editor's map has EFJ enabled, so it may never
// be built in a session.
const CPageTable& MultiNetTable() {
    static const CPageTable table{
        276,
        "Multi-Net II",
        {
            CardName(),
            Flag(CPositionSetupPage::kMultiNetEnableId, "Enable Multi-Net II Operations",
                 &CPodInfo::m_nEnableMultiNet),
            Custom(CPositionSetupPage::kTriEfjNameId, ERowKind::textCombo, "TRI-EFJ Card Name"),
            Choice(CPositionSetupPage::kPriorityId, "Position Priority Level", kPositionPriorityChoices,
                   &CPodInfo::m_nPositionPriority),
            Choice(CPositionSetupPage::kUnselectSpeakerId, "Unselect Audio Default Speaker",
                   kDefaultSpeakerChoices, &CPodInfo::m_nUnselectDefaultSpeaker),
        },
    };
    return table;
}

}  // namespace

CPositionSetupSheet::CPositionSetupSheet(QWidget* parent, CQelMap& editorMap,
                                         const CCardSheetRequest& request)
    : CCardSetupSheet(QStringLiteral("Operator Position Setup"), parent, editorMap, request) {
    // Table and kind are separate arguments and nothing here checks that they belong together, so
    // change them as a pair.
    m_pages.push_back(std::make_unique<CPositionSetupPage>(PicTable(), EKind::pic));
    m_pages.push_back(std::make_unique<CPositionSetupPage>(PositionLevelsTable(), EKind::levels));
    // The speaker page brings its own table and passes EKind::misc to its base, the same kind as
    // the Miscellaneous page below, so the kind alone does not identify either of them.
    m_pages.push_back(std::make_unique<CPositionSpeakerPage>());
    m_pages.push_back(std::make_unique<CPositionSetupPage>(PositionMiscTable(), EKind::misc));
    m_pages.push_back(std::make_unique<CPositionSetupPage>(RelaysTable(), EKind::relays));
    m_pages.push_back(std::make_unique<CPositionSetupPage>(QelCadTable(), EKind::qelCad));
    m_pages.push_back(std::make_unique<CPositionSetupPage>(DimmerTable(), EKind::dimmer));
    m_pages.push_back(std::make_unique<CPositionSetupPage>(NetworkTable(), EKind::network));
    m_pages.push_back(std::make_unique<CPositionSetupPage>(PhoneTable(), EKind::phone));
    // The trunking pages follow the editor's own map, not the one edited.
    if (editorMap.m_qelInfo.m_nEfjEnabled == 1) {
        // The flag is read once, while the sheet is built; a later change shows only in the next
        // sheet opened. A value other than 1 leaves the page out.
        m_pages.push_back(std::make_unique<CPositionSetupPage>(MultiNetTable(), EKind::multiNet));
    }
    // The raw pointers stay valid because the pages live on the heap and m_pages holds them for
    // the sheet's lifetime. The order of the push_back calls above is the order in which pages are
    // added.
    for (const auto& page : m_pages) {
        AddPage(page.get());
    }
    // Ownership of the template moves to the base sheet. Its class has to be the card type that
    // this sheet edits.
    SetTemplateCard(std::make_unique<CPicInfo>());
    m_helpPage.SetHintSource(kHintSection, std::make_unique<CPrgmHintData>(), request.setupHints,
                             SetupHintsPath());
    // The help page is a direct member and not in m_pages, so it is added by itself, after the
    // optional Multi-Net II page.
    AddPage(&m_helpPage);
}

// Defined here because the header only forward-declares CPositionSetupPage, and unique_ptr needs
// the complete type to delete it. The members go before the base sheet's destructor runs, so that
// destructor must not use the pages.
CPositionSetupSheet::~CPositionSetupSheet() = default;
