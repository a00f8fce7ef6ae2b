#include "runtime/keys/e911/CCallNotesDisplayHndlr.h"

#include <string_view>
#include <system_error>
#include <vector>

#include "model/HandlerEvents.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/e911/CBrowserView.h"
#include "runtime/keys/e911/CE911KeyHost.h"
#include "runtime/keys/e911/E911Pages.h"
#include "runtime/keys/server/CNetworkManagerDlg.h"
#include "runtime/keys/server/KeyServerMessages.h"

namespace fs = std::filesystem;

IMPLEMENT_SERIAL_CLASS(CCallNotesDisplayHndlr, CKeyPressHndlr, 0)

CCallNotesDisplayHndlr::~CCallNotesDisplayHndlr() {
    DeletePageFile();
}

void CCallNotesDisplayHndlr::InitHandler() {
    if (auto* browser = dynamic_cast<CBrowserView*>(GetKeyView())) {
        browser->HideNavigationButtons();
    }
}

int CCallNotesDisplayHndlr::OnNotify(int functionType, intptr_t event, intptr_t /*value*/,
                                     const void* source) {
    if (functionType != kFunctionType) {
        return 0;
    }
    const std::string_view text = source != nullptr ? static_cast<const char*>(source) : "";
    auto* browser = dynamic_cast<CBrowserView*>(GetKeyView());
    switch (event) {
        case CallNotesEvent::LookUp:
            if (CNetworkManagerDlg* link = E911KeyHost().GetServerLink(); link != nullptr && !text.empty()) {
                const std::vector<uint8_t> request = KeyServerMessages::BuildCallNotesRequest(text);
                link->SendToServer(request);
            }
            break;
        case CallNotesEvent::PageReady: {
            if (E911Pages::IsWebAddress(text)) {
                // A page the server serves replaces the file shown before.
                DeletePageFile();
                E911Pages::Show(browser, std::string(text));
                break;
            }
            // A page outside the page folder is neither shown nor taken
            // over: the blank page stands in and the page shown stays owned.
            const std::optional<fs::path> page = E911Pages::ResolvePage(text);
            if (page && *page != m_pagePath) {
                DeletePageFile();
                m_pagePath = *page;
            }
            // The same page announced again is shown again: the key may
            // show the blank page meanwhile.
            E911Pages::Show(browser, page ? std::optional(page->string()) : std::nullopt);
            break;
        }
        case CallNotesEvent::Clear:
            E911Pages::Show(browser, std::nullopt);
            DeletePageFile();
            break;
        default:
            return 0;
    }
    return 1;
}

void CCallNotesDisplayHndlr::DeletePageFile() {
    if (m_pagePath.empty()) {
        return;
    }
    const fs::path page = std::exchange(m_pagePath, fs::path());
    // Checked again: the folder setting or the file may have changed since
    // the page was shown. Only a plain file, not a link, is removed.
    const std::optional<fs::path> folder = E911Pages::PageFolder();
    std::error_code error;
    if (folder && E911Pages::IsInside(*folder, page) &&
        fs::is_regular_file(fs::symlink_status(page, error))) {
        fs::remove(page, error);
    }
}
