#pragma once

#include "editor/pages/cards/CCardSetupPage.h"

class CPicInfo;
class CPodInfo;

// A page of the position sheet, bound to the PIC's position record. Beside
// the plain rows it keeps the rules of its page: the screen group list, the
// network logging boxes that follow "Enable Network Operations", the QEL CAD
// name of 0 or 3 characters, the dimmer delay checked only while the dimmer
// is on, the ring volumes in order, and the Multi-Net II controls that follow
// their enable box. Most pages count an edit even before a card is named.
class CPositionSetupPage : public CCardSetupPage {
public:
    enum class EKind { pic, levels, misc, relays, qelCad, dimmer, network, phone, multiNet };

    static constexpr int kScreenGroupId = 763;
    static constexpr int kQelCadNameId = 767;
    static constexpr int kDimmerEnableId = 771;
    static constexpr int kDimmerDelayId = 772;
    static constexpr int kNetworkEnableId = 778;
    static constexpr int kE911LoggingId = 779;
    static constexpr int kAdminLoggingId = 780;
    static constexpr int kRingMinimumId = 836;
    static constexpr int kRingMaximumId = 837;
    static constexpr int kRingDefaultId = 838;
    static constexpr int kMultiNetEnableId = 730;
    static constexpr int kTriEfjNameId = 722;
    static constexpr int kPriorityId = 731;
    static constexpr int kUnselectSpeakerId = 751;
    static constexpr const char* kDefaultGroup = "(Default)";

    CPositionSetupPage(const CPageTable& pageTable, EKind kind);

    void OnCardSelected() override { Exchange(false); }
    void OnFactory() override;

protected:
    CObject* ExchangeObject() const override;
    void OnControlsMade() override;
    void LoadRow(const CPageRow& row) override;
    bool SaveRow(const CPageRow& row) override;
    void OnLoaded() override;
    void OnControlEvent(int id) override;

    CPodInfo* Pod() const;

private:
    bool SaveRingVolumes();
    void ApplyNetworkState(bool clear);
    void ApplyMultiNetState();

    EKind m_kind;
};
