#include "runtime/keys/core/TickTimedObjects.h"

#include "model/CCardArray.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/threads/CTimedObj.h"
#include "runtime/keys/core/CFlashingKeyList.h"

void TickTimedObjects() {
    // A handler's timer callback may take itself or another handler out of
    // the array, so the last used slot is read afresh for every slot; an
    // entry that runs out stays in the array (its count is 0 and Tick does
    // nothing with it) until its handler takes it out.
    CCardArray& handlers = ThePositionRuntime().TimedHandlerArray();
    for (int i = 0; i <= handlers.GetLastUsedIndex(); ++i) {
        if (auto* timer = dynamic_cast<CTimedObj*>(handlers.GetAt(i))) {
            timer->Tick();
        }
    }
    ThePositionRuntime().Part<CFlashingKeyList>().TickAll();
}
