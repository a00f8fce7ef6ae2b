#pragma once

#include <filesystem>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Call Notes Display key: shows the web page with the notes of the
// caller's number that the network server wrote. Events of type 156 (the
// text in the source): 1 a caller's number to ask the server about, 2 a
// page is ready (its path), 3 clear. The key owns the page file it shows:
// the file goes when another page replaces it, when the display is cleared
// and when the key goes. Only files inside the page folder are shown or
// deleted; any other path shows the blank page and nothing is deleted.
class CCallNotesDisplayHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CCallNotesDisplayHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::CallNotesDisplay;

    CCallNotesDisplayHndlr() = default;
    ~CCallNotesDisplayHndlr() override;
    CCallNotesDisplayHndlr(const CCallNotesDisplayHndlr&) = delete;
    CCallNotesDisplayHndlr& operator=(const CCallNotesDisplayHndlr&) = delete;

    void InitHandler() override;
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

    // Deletes the page file shown (when it is still a plain file inside the
    // page folder) and forgets it.
    void DeletePageFile();
    // The page file shown; empty when none.
    const std::filesystem::path& GetPagePath() const { return m_pagePath; }

private:
    std::filesystem::path m_pagePath;
};
