/*
 * Defines the CAB wrapper's traits: Cab32's extract command, check mode 0, a "*.*" search pattern,
 * the cursor mode kept in the wrapper, and unreachable commands rethrown.
 */
#include "archive/carccab.h"

#include "archive/layerregistry.h"

namespace {

const WrapperTraits kTraits = {
    .format = arc::Format::Cab,
    .defaultCommand = u"-x -i -o -j -k",
    .libraryName = u"Cab32.DLL",
    .archiveKind = u"Cab",
    .defaultCheckMode = 0,
    .patternFromCaller = false,
    .dateSeparator = QLatin1Char('/'),
    .outputBytesPerMember = 80,
    .cursorModeInLayer = false,
    .ignoresUnreachableCommand = false,
};

} // namespace

// This takes the layer registered for the format named in kTraits.
cArcCAB::cArcCAB()
    : cArcCAB(arc::layerFor(kTraits.format)) {}

cArcCAB::cArcCAB(std::shared_ptr<arc::Layer> layer)
    : ArcWrapper(kTraits, std::move(layer)) {}
