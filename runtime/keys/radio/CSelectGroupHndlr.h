#pragma once

#include "runtime/keys/core/CSustainKeyPressHndlr.h"

class CSelObArray;
class CSelectGroupItem;
class CSerMapStringToOb;

// The stored select groups by key name ("SELGRPS.MAC" of the current
// screen group).
CSerMapStringToOb& SelectGroupMap();
inline constexpr const char* kSelectGroupFile = "SELGRPS.MAC";

// The Select Group key: a long press stores the current selection under the
// key's caption (and saves the file); a short press recalls it, in single
// select for one channel and simultaneous select for more.
class CSelectGroupHndlr : public CSustainKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CSelectGroupHndlr)
public:
    CSelectGroupHndlr();

    // Listed by caption for the local control, then registered as any key.
    void RegisterHandler() override;
    int CanPress(int& event) override;
    int OnShortPress(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    void OnLongPress() override;

private:
    void Recall(const CSelObArray& group);
    void Recall(const CSelectGroupItem& group);
};
