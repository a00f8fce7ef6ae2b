#pragma once

#include "control/DispatchTypes.h"

class CClassFactory;

// The four entry points of the control library, with C linkage so a host
// finds them by name in the loaded library.
extern "C" {

// Registers the type library, then every class of the library, in the
// control registry under the root: S_OK, SELFREG_E_TYPELIB when the type
// library cannot be registered (the registry cannot be written),
// SELFREG_E_CLASS when a class cannot be.
HRESULT DllRegisterServer();
// Removes the type library (by its id, whatever version is registered),
// then every class's entries; the same results.
HRESULT DllUnregisterServer();
// The factory of the class with the given class id ("{...}", any case):
// S_OK and the factory; CLASS_E_CLASSNOTAVAILABLE for a class the library
// does not serve; E_INVALIDARG for null arguments.
HRESULT DllGetClassObject(const char* classId, CClassFactory** factory);
// S_OK (0) when no object of the library lives and no factory is locked,
// else S_FALSE (1).
HRESULT DllCanUnloadNow();
}

// The entry points' types, for a host that resolves them by name.
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();
using DllGetClassObjectFn = HRESULT (*)(const char*, CClassFactory**);
using DllCanUnloadNowFn = HRESULT (*)();
