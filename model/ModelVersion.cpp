/*
 * Returns the version text fixed when the library was built.
 */
#include "model/ModelVersion.h"

const char* ModelVersionString() {
    return VEXL_VERSION_STRING;
}
