#pragma once

#include "editor/pages/cards/CLineCardPage.h"

// The QTI line's "ALI" page: its trunk and position ids, and its four NPD
// assignments, locked while the line uses the system's; checking "Use
// System NPD Assignments" shows the system's NPDs, which the next save
// stores in the line.
class CQtiAliPage : public CLineCardPage {
public:
    static constexpr int kUseSystemNpdId = 803;
    static constexpr int kFirstNpdId = 804;

    CQtiAliPage();

protected:
    void OnLoaded() override;
    void OnControlEvent(int id) override;

private:
    void LockNpds(bool locked);
};
