#pragma once
// Large catalogues made up in memory, for the tests that save, kill, reload
// and soak: the shape of a real collection (nested folders, Japanese texts,
// archive-form names, every numeric field used), with a seed in every text
// so that two seeds give two catalogues of one shape and different bytes.

#include "catalogue/tables.h"

#include <QtGlobal>

namespace testsupport {

CatalogueTables generatedCatalogue(int entries, int folders, quint32 seed);

} // namespace testsupport
