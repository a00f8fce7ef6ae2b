#pragma once

#include <cstdint>
#include <string>

class CCardDef;
class CTime;

// Who a radio unit id is: the caller name and group of the system map's
// ANI lists (one per decoder type: 0 "MDC-1200", 1 "GE-Star", 2
// "Transcrypt").

// The TRC card's last emergency (emergency set) or ordinary unit id, looked
// up in the list of the card's decoder type: a listed id gives its caller
// name and group; an unlisted one gives its own text as name with id and
// group empty. Returns 1; 0 for a card that is not a TRC or a decoder type
// outside 0 to 2 (name and group then stay as they were, id empty).
// The time the id arrived goes to `time` when given.
int LookupAniCaller(CCardDef* card, int emergency, std::string& id, std::string& name, std::string& group,
                    CTime* time = nullptr);
// The unit id as decimal text, looked up in the "GE-Star" list; unlisted:
// name = id text, group empty.
void LookupVotedAniCaller(int unitId, std::string& id, std::string& name, std::string& group);
