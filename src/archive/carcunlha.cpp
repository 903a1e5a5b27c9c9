/*
 * Defines the LHA wrapper's traits: check mode 4, the caller's search pattern, the cursor mode
 * kept in the layer, and unreachable commands treated as empty successes.
 */
#include "archive/carcunlha.h"

#include "archive/layerregistry.h"

namespace {

const WrapperTraits kTraits = {
    .format = arc::Format::Lha,
    .defaultCommand = u"e -n -jp0 -m1 -c0 -jsb",
    .libraryName = u"UnLHA32.DLL",
    .archiveKind = u"Lzh",
    .defaultCheckMode = 4,
    .patternFromCaller = true,
    .dateSeparator = QLatin1Char('/'),
    .outputBytesPerMember = 80,
    .cursorModeInLayer = true,
    .ignoresUnreachableCommand = true,
};

} // namespace

// This takes the layer registered for the format named in kTraits.
cArcUnlha::cArcUnlha()
    : cArcUnlha(arc::layerFor(kTraits.format)) {}

cArcUnlha::cArcUnlha(std::shared_ptr<arc::Layer> layer)
    : ArcWrapper(kTraits, std::move(layer)) {}
