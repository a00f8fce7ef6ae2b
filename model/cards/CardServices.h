#pragma once

#include <string>
#include <string_view>

class CCardDef;

// Services the card definitions ask of the rest of the system. Both are
// installed by their owners (the position state and the card cage map) and
// are null until then; a call through a null service is skipped.

// Tells whether a card's software is the latest revision for its type.
class CCardRevisionCheck {
public:
    virtual ~CCardRevisionCheck() = default;
    // revision: the 3 characters the card reported.
    virtual bool IsLatestRevision(int cardType, std::string_view revision) const = 0;
};

// Finds the name under which a card cage map keeps a definition.
class CCardNameLookup {
public:
    virtual ~CCardNameLookup() = default;
    // The key of the map's definition equal to this one (CCardDef::IsEqual),
    // or an empty string when the map holds none.
    virtual std::string GetCardNameOf(const CCardDef& def) const = 0;
};

CCardRevisionCheck* TheCardRevisionCheck();
void InstallCardRevisionCheck(CCardRevisionCheck* check);

// The program's card cage map, used when no map is given.
const CCardNameLookup* TheCardNameLookup();
void InstallCardNameLookup(const CCardNameLookup* lookup);
