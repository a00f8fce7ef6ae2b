#pragma once

#include <cstdint>
#include <memory>

#include "model/CData.h"

// A new function object of a function type with its constructor defaults,
// created by the class name the function type table gives for the id. Id 0,
// an unassigned id and an id whose class is not registered give a plain
// CData (type 0, mask 0x4000).
std::unique_ptr<CData> CreateFunctionObject(uint16_t functionTypeId);

// True when the object is of the class the function type table names for
// the id (or derives from it). False for null, for id 0 and for an id
// without a registered class.
bool IsFunctionOfType(const CData* function, uint16_t functionTypeId);
