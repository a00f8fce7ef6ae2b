#include "runtime/keys/core/HandlerRegistries.h"

CHandlerListMap& ResourceRegistry() {
    static CHandlerListMap registry;
    return registry;
}

CHandlerListMap& FunctionTypeRegistry() {
    static CHandlerListMap registry;
    return registry;
}

CHandlerListMap& AssignableChannelRegistry() {
    static CHandlerListMap registry;
    return registry;
}
