#pragma once

class CQelMap;

// Writes a card cage map to the editor's QELMAP.DAT; when the write fails
// the user is told (one message box) and the result is false. Every save of
// the system map from the editor goes through here.
bool SaveSystemMapTelling(CQelMap& map);
