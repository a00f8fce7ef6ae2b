/*
 * Lets code ask for the controlling role without naming the stores.
 */
#include "runtime/core/state/CPositionStores.h"

bool IsControllingPosition() {
    return ThePositionStores().IsControlling();
}
