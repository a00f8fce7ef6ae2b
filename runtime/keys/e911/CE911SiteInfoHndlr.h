#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The E911 Site Info. Display key: shows the web page with the site
// information of the caller's number that the network server wrote for
// its group. Events of type 154 for its group (the text in the source):
// 1 a page is ready (its path), 2 a caller's number to ask the server
// about, 3 clear. Only pages inside the page folder are shown; any other
// path shows the blank page.
class CE911SiteInfoHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CE911SiteInfoHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::E911SiteInfo;

    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;
};
