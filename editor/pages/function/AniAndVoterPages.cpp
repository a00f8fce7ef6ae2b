/*
 * Describes three function pages as data: a class name, then a number, a title and the rows, each
 * tying a control id to a caption and, where it holds a value, to a member of the model class. The
 * two ANI pages consist of their table alone. The voter page adds a maker function, because its
 * list and buttons are bound to no member here and need a page class of their own.
 */
#include "editor/pages/function/CVoterSetupPage.h"
#include "editor/pages/function/FunctionControlIds.h"
#include "editor/pages/function/FunctionPageTable.h"
#include "model/functions/CAniMessageDisplay.h"
#include "model/functions/CAniVotedDisplay.h"

using namespace page_rows;

namespace {

std::unique_ptr<CFunctionPage> MakeVoterSetupPage(const CPageTable& pageTable, uint16_t type, CKelvoKey* key,
                                                  const CPageServices& services) {
    return std::make_unique<CVoterSetupPage>(pageTable, type, key, services);
}

}  // namespace

const std::vector<CFunctionPageEntry>& AniAndVoterPages() {
    using M = CAniMessageDisplay;
    using V = CAniVotedDisplay;
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. Two radio rows may share one member: 1173 stands for m_nDisplayType 1 and 1174
    // for 0.
    static const std::vector<CFunctionPageEntry> pages = {
        {"CAniMessageDisplayPage",
         {8188,
          "ANI Message Display",
          {Target("Channel"), Radio(1173, "Emergency Message", &M::m_nDisplayType, 1),
           Radio(1174, "Call Display", &M::m_nDisplayType, 0), Check(1156, "Time", &M::m_nShowTime),
           Check(1175, "Date", &M::m_nShowDate), Check(1176, "Caller I/D", &M::m_nShowCallerId),
           Check(1177, "Group", &M::m_nShowGroup)}}},
        {"CAniVotedDisplayPage",
         {8205,
          "ANI Voted Display",
          {Target("Channel"), Check(1156, "Time", &V::m_nShowTime), Check(1175, "Date", &V::m_nShowDate),
           Check(1176, "Caller I/D", &V::m_nShowCallerId), Check(1177, "Group", &V::m_nShowGroup),
           Check(1193, "Voted Channel", &V::m_nShowVotedChannel)}}},
        {"CVoterSetupPage",
         {8206,
          "Voter Setup",
          {List(1194, ""), Button(function_controls::kAddId, "Add"),
           Button(function_controls::kEditId, "Edit"), Button(function_controls::kDeleteId, "Delete")}},
         MakeVoterSetupPage},
    };
    return pages;
}
