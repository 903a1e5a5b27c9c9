#pragma once
// Failures that compare chart records show the whole record, field by field.

#include "support/records.h"

#include <ostream>

void PrintTo(const BMSData& d, std::ostream* os);
