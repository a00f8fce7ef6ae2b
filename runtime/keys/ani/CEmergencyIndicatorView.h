#pragma once

#include <string_view>

// The emergency indicator key view: status line 1 names the unit of the
// newest pending emergency ("None" when there is none).
class CEmergencyIndicatorView {
public:
    virtual ~CEmergencyIndicatorView() = default;

    virtual void SetEmergencyUnit(std::string_view unit) = 0;
};
