/*
 * Describes the control's dispatch and event interfaces as constant tables, one row for each
 * member with its id, name, kind and type. Dispatch and Events wrap a table together with the
 * interface's name, id and help text, and the two Find methods search whichever table their object
 * holds. Nothing here calls the control; the rows must agree with the ids and types it handles
 * itself.
 */
#include "control/Lumox12TypeInfo.h"

#include <array>

#include "control/Lumox12Ids.h"
#include "platform/Cp1252Case.h"

namespace {

using K = CMemberKind;
using T = CTypeKind;

// Stands before the member table because the row of SetSize, id 31, refers to it. The order is
// that of the arguments: width, then height.
constexpr std::array<CParamInfo, 2> kSetSizeParams{{{"cx", T::Long}, {"cy", T::Long}}};

// In dispatch id order, then the stock members.
constexpr std::array<CMemberInfo, 36> kDispatchMembers{{
    {1, "BackColor2", K::MemberProperty, T::Colour},
    {2, "BackColor3", K::MemberProperty, T::Colour},
    {3, "BackColor4", K::MemberProperty, T::Colour},
    {4, "BackColorOn", K::MemberProperty, T::Colour},
    {5, "BackColorOff", K::MemberProperty, T::Colour},
    {6, "BorderColorOn", K::MemberProperty, T::Colour},
    {7, "TextColor2", K::MemberProperty, T::Colour},
    {8, "TextColor3", K::MemberProperty, T::Colour},
    {9, "TextColor4", K::MemberProperty, T::Colour},
    {10, "TextColorOff", K::MemberProperty, T::Colour},
    {11, "TextColorOn", K::MemberProperty, T::Colour},
    {12, "BorderColorOff", K::MemberProperty, T::Colour},
    {13, "BackColor5", K::MemberProperty, T::Colour},
    {14, "TextColor5", K::MemberProperty, T::Colour},
    {15, "FontSize", K::GetSetProperty, T::Float},
    {16, "Action", K::GetSetProperty, T::Short},
    {17, "Style", K::GetSetProperty, T::Short},
    {18, "NumLines", K::GetSetProperty, T::Short},
    {19, "ButtonText2", K::GetSetProperty, T::String},
    {20, "ButtonText3", K::GetSetProperty, T::String},
    {21, "ButtonText4", K::GetSetProperty, T::String},
    {22, "ButtonTextOff", K::GetSetProperty, T::String},
    {23, "BorderWidthOff", K::GetSetProperty, T::Short},
    {24, "BevelWidthOff", K::GetSetProperty, T::Short},
    {25, "FlashModeOff", K::GetSetProperty, T::Short},
    {26, "ButtonTextOn", K::GetSetProperty, T::String},
    {27, "BorderWidthOn", K::GetSetProperty, T::Short},
    {28, "BevelWidthOn", K::GetSetProperty, T::Short},
    {29, "FlashModeOn", K::GetSetProperty, T::Short},
    {30, "ButtonText5", K::GetSetProperty, T::String},
    {31, "SetSize", K::Method, T::Void, false, kSetSizeParams},
    {DISPID_HWND, "hWnd", K::StockProperty, T::Handle, true},
    {DISPID_FONT, "Font", K::StockProperty, T::Font},
    {DISPID_BACKCOLOR, "BackColor", K::StockProperty, T::Colour},
    {DISPID_ENABLED, "Enabled", K::StockProperty, T::Bool},
    {DISPID_ABOUTBOX, "AboutBox", K::StockMethod, T::Void},
}};

// Events have a table of their own, so looking up DISPID_CLICK through Dispatch() finds nothing.
constexpr std::array<CMemberInfo, 1> kEventMembers{{
    {DISPID_CLICK, "Click", K::StockEvent, T::Void},
}};

}  // namespace

// Scans from the first row, since the negative stock ids follow the positive ones and the id
// cannot serve as an index: 15 finds FontSize in the fifteenth row, but -501 finds BackColor in
// the 34th. An id with no row, such as 0, gives null, so callers must check. The result points
// into the table and is not the caller's to free.
const CMemberInfo* CInterfaceInfo::Find(DISPID id) const {
    for (const CMemberInfo& m : members) {
        if (m.id == id) {
            return &m;
        }
    }
    return nullptr;
}

// The whole name must match, in any case: "backcolor" passes over BackColor2 and its neighbours
// and finds the stock BackColor, while "backcolor2" finds id 1.
const CMemberInfo* CInterfaceInfo::FindByName(std::string_view name) const {
    for (const CMemberInfo& m : members) {
        if (EqualNoCaseCp1252(m.name, name)) {
            return &m;
        }
    }
    return nullptr;
}

namespace Lumox12TypeInfo {

// The object is built once and lives until the program ends, so callers may keep the reference and
// pointers to its members.
const CInterfaceInfo& Dispatch() {
    static const CInterfaceInfo info{Lumox12Ids::kDispatchName, Lumox12Ids::kDispatchIid,
                                     Lumox12Ids::kDispatchHelp, kDispatchMembers};
    return info;
}

const CInterfaceInfo& Events() {
    static const CInterfaceInfo info{Lumox12Ids::kEventsName, Lumox12Ids::kEventsIid, Lumox12Ids::kEventsHelp,
                                     kEventMembers};
    return info;
}

}  // namespace Lumox12TypeInfo
