#pragma once

#include "editor/pages/cards/CCardSetupPage.h"

class CTriInfo;
class CTriRcvrData;

// A page of the TRI sheet. The receiver pages (Functions, Advanced) edit
// the chosen receiver's record, nothing while no receiver is chosen; the
// Common page edits the card's own settings and lists the receiver names of
// the card and of its partner; the TRI page has "Factory".
class CTriSetupPage : public CCardSetupPage {
public:
    enum class EKind { tri, common, receiver };

    static constexpr int kChannelNameId = 500;
    static constexpr int kReceiverNamesId = 643;

    CTriSetupPage(const CPageTable& pageTable, EKind kind);

    void OnInitDialog() override;
    void OnCardSelected() override;
    void OnPartnerChanged() override;
    void OnFactory() override;

protected:
    CObject* ExchangeObject() const override;
    QWidget* MakeCustomControl(const CPageRow& row) override;
    void LoadRow(const CPageRow& row) override;
    bool SaveRow(const CPageRow& row) override;

private:
    CTriInfo* Card() const;
    CTriRcvrData* Receiver() const;

    EKind m_kind;
};
