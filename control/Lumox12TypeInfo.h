#pragma once

#include <span>
#include <string_view>

#include "control/DispatchTypes.h"

// The control's type information, held as static tables: what a host learns
// about the dispatch interface and the event interface (ids, names, types and
// kinds of the members) without a type library file.

enum class CTypeKind { Void, Short, Long, Colour, Float, String, Bool, Font, Handle };

enum class CMemberKind {
    MemberProperty,  // a stored value; a change repaints
    GetSetProperty,  // read and written through functions; a write repaints
    Method,
    StockProperty,
    StockMethod,
    StockEvent,
};

struct CParamInfo {
    const char* name;
    CTypeKind type;
};

struct CMemberInfo {
    DISPID id;
    const char* name;
    CMemberKind kind;
    CTypeKind type;  // a property's type; a method's result
    bool readOnly = false;
    std::span<const CParamInfo> params = {};
};

struct CInterfaceInfo {
    const char* name;
    const char* iid;
    const char* helpText;
    std::span<const CMemberInfo> members;

    const CMemberInfo* Find(DISPID id) const;
    // Names are matched without regard to case, as the system's do.
    const CMemberInfo* FindByName(std::string_view name) const;
};

namespace Lumox12TypeInfo {

// The dispatch interface "_DLumox12": members 1 to 31, then the stock ones.
const CInterfaceInfo& Dispatch();
// The event interface "_DLumox12Events": the stock Click.
const CInterfaceInfo& Events();

// The dispatch ids of members 1 to 31.
enum : DISPID {
    BackColor2 = 1,
    BackColor3,
    BackColor4,
    BackColorOn,
    BackColorOff,
    BorderColorOn,
    TextColor2,
    TextColor3,
    TextColor4,
    TextColorOff,
    TextColorOn,
    BorderColorOff,
    BackColor5,
    TextColor5,
    FontSize,
    Action,
    Style,
    NumLines,
    ButtonText2,
    ButtonText3,
    ButtonText4,
    ButtonTextOff,
    BorderWidthOff,
    BevelWidthOff,
    FlashModeOff,
    ButtonTextOn,
    BorderWidthOn,
    BevelWidthOn,
    FlashModeOn,
    ButtonText5,
    SetSize,
};

}  // namespace Lumox12TypeInfo
