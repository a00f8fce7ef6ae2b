#pragma once

#include "runtime/ui/keys/CScreenKey.h"

// The key view of a trunking talk group cell: its caption is the talk
// group's name, and its four status lines start in the caption's colours.
class CEFJGroupCellKey : public CScreenKey {
public:
    CEFJGroupCellKey(CKelvoKey& key, CKeyDocument* document);

    // The base set-up; then the status lines take the up look's text and
    // face colours and both looks show the group's name.
    int Setup(int initialValue, QWidget* parentView) override;
};
