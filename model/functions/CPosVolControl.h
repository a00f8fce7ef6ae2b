#pragma once

#include <cstdint>
#include <string>

#include "model/functions/FunctionClassMacros.h"

// Position Volume key: the volume of a position's speaker, within limits.
// The editor keeps minimum <= default <= maximum.
// Block: DWORD 1 (not compared), position name, DWORD default speaker,
// doubles default, minimum and maximum volume, the CData block.
class CPosVolControl : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CPosVolControl)

    std::string m_strPositionName;   // a PIC card name of the system map
    int32_t m_nDefaultSpeaker = 0;   // PositionDefaultSpeakerChoices
    double m_dDefaultVolume = 40.0;  // percent
    double m_dMinimumVolume = 0.0;
    double m_dMaximumVolume = 100.0;
};
