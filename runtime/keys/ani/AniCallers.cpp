/*
 * Turns a radio unit id into a caller name and group through the system map's lists. Both lookups
 * share FindInList, where an empty id afterwards marks an unlisted caller.
 */
#include "runtime/keys/ani/AniCallers.h"

#include "model/sysmap/CQelInfo.h"
#include "platform/CTime.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"

namespace {

// The caller of a listed id; an unlisted id names itself.
void FindInList(const CQelInfo::AniList& list, const std::string& text, std::string& id, std::string& name,
                std::string& group) {
    const auto found = list.find(text);
    // An entry without caller data counts as unlisted, which also guards the reads below.
    if (found != list.end() && found->second != nullptr) {
        id = text;
        name = found->second->m_strCallerName;
        group = found->second->m_strGroup;
    } else {
        id.clear();
        name = text;
        group.clear();
    }
}

// The pointer leads into the card table's own lists, so use it at once and do not keep it.
const CQelInfo::AniList* ListOfDecoder(int decoderType) {
    const CQelInfo& info = TheCardTable().m_qelInfo;
    switch (decoderType) {
        case 0:
            return &info.m_aniMdc1200;
        case 1:
            return &info.m_aniGeStar;
        case 2:
            return &info.m_aniTranscrypt;
        default:
            return nullptr;
    }
}

}  // namespace

int LookupAniCaller(CCardDef* card, int emergency, std::string& id, std::string& name, std::string& group,
                    CTime* time) {
    // Cleared before any test, so an early return cannot leave the id of an earlier caller.
    id.clear();
    const auto* trc = dynamic_cast<const CRtTrcInfo*>(card);
    if (trc == nullptr) {
        return 0;
    }
    std::string text;
    const CTime when = emergency != 0 ? trc->GetEmergencyAni(text) : trc->GetLastAni(text);
    if (time != nullptr) {
        *time = when;
    }
    // The time has been handed out by now, so a card with an unknown decoder type still gives it
    // although the result is 0.
    const CQelInfo::AniList* list = ListOfDecoder(trc->m_nAniDecoderType);
    if (list == nullptr) {
        return 0;
    }
    FindInList(*list, text, id, name, group);
    return 1;
}

void LookupVotedAniCaller(int unitId, std::string& id, std::string& name, std::string& group) {
    const std::string text = std::to_string(unitId);
    FindInList(TheCardTable().m_qelInfo.m_aniGeStar, text, id, name, group);
    // Unlike LookupAniCaller, an unlisted unit keeps its id here: 4711 gives "4711" as both id and
    // name.
    if (id.empty()) {
        id = text;
    }
}
