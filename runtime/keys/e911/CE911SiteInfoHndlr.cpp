/*
 * Reacts to site information events for its own group by showing a page, asking the network server
 * about a number, or blanking the browser view. A look-up only sends the request and leaves the
 * view as it is; the page is shown when its own event arrives.
 */
#include "runtime/keys/e911/CE911SiteInfoHndlr.h"

#include <string_view>
#include <vector>

#include "model/HandlerEvents.h"
#include "model/functions/OneFieldE911Functions.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/e911/CBrowserView.h"
#include "runtime/keys/e911/CE911KeyHost.h"
#include "runtime/keys/e911/E911Pages.h"
#include "runtime/keys/server/CNetworkManagerDlg.h"
#include "runtime/keys/server/KeyServerMessages.h"

IMPLEMENT_SERIAL_CLASS(CE911SiteInfoHndlr, CKeyPressHndlr, 0)

int CE911SiteInfoHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    const auto* data = dynamic_cast<const CE911SiteInfo*>(m_pFunctionData);
    if (functionType != kFunctionType || data == nullptr || value != data->m_nGroup) {
        return 0;
    }
    // A null source counts as empty text, which a look-up ignores; otherwise the text must be
    // null-terminated, as the view is built from a plain char pointer.
    const std::string_view text = source != nullptr ? static_cast<const char*>(source) : "";
    switch (event) {
        case SiteInfoEvent::PageReady:
            E911Pages::Show(dynamic_cast<CBrowserView*>(GetKeyView()), E911Pages::PageAddress(text));
            break;
        case SiteInfoEvent::LookUp:
            if (CNetworkManagerDlg* link = E911KeyHost().GetServerLink(); link != nullptr && !text.empty()) {
                const std::vector<uint8_t> request =
                    KeyServerMessages::BuildSiteInfoRequest(data->m_nGroup, text);
                link->SendToServer(request);
            }
            break;
        case SiteInfoEvent::Clear:
            E911Pages::Show(dynamic_cast<CBrowserView*>(GetKeyView()), std::nullopt);
            break;
        default:
            return 0;
    }
    return 1;
}
