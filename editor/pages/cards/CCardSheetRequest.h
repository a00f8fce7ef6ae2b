#pragma once

#include <string>

class CHintInfo;
class CQelMap;

// What a card setup sheet is opened on: the working card cage map it edits
// (null: the sheet's caller makes a copy of the editor's map) and the card
// it opens on (empty: the first card of the sheet's type). The card cage
// dialog fills one for the sheet of a double-clicked card; the main window
// passes it on to the sheet it runs, adding its own map (where a discarded
// card switch takes the card back from) and the setup hints the sheet's
// Help page shows.
struct CCardSheetRequest {
    CQelMap* workMap = nullptr;
    std::string selectedCard;
    CQelMap* editorMap = nullptr;
    CHintInfo* setupHints = nullptr;
};
