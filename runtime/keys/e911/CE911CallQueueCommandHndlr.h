#pragma once

#include <cstdint>
#include <optional>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The command keys of the E911 call queue: a press tells the call queue
// display keys of the key's group to act (NotifyHandlers with the group as
// value). Their state never follows notifications.
class CE911CallQueueCommandHndlr : public CKeyPressHndlr {
public:
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

protected:
    // The display event a press sends, and the group of the key's function
    // data (none without it).
    virtual int DisplayEvent() const = 0;
    virtual std::optional<int32_t> Group() const = 0;
};

// Answers the selected ringing or held call.
class CE911CallQueueAnswerHndlr : public CE911CallQueueCommandHndlr {
    DECLARE_SERIAL_CLASS(CE911CallQueueAnswerHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::E911CallQueueAnswer;

protected:
    int DisplayEvent() const override;
    std::optional<int32_t> Group() const override;
};

// Clears the selected dropped call at every position.
class CE911CallQueueClearHndlr : public CE911CallQueueCommandHndlr {
    DECLARE_SERIAL_CLASS(CE911CallQueueClearHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::E911CallQueueClear;

protected:
    int DisplayEvent() const override;
    std::optional<int32_t> Group() const override;
};

// Reloads the empty dropped call queue from the network server.
class CE911DroppedCallRefreshHndlr : public CE911CallQueueCommandHndlr {
    DECLARE_SERIAL_CLASS(CE911DroppedCallRefreshHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::E911DroppedCallRefresh;

protected:
    int DisplayEvent() const override;
    std::optional<int32_t> Group() const override;
};
