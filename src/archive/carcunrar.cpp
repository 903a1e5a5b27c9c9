/*
 * Defines the RAR wrapper's traits, which match CAB's except for the unrar32 library name, the
 * kind name and the extract command.
 */
#include "archive/carcunrar.h"

#include "archive/layerregistry.h"

namespace {

const WrapperTraits kTraits = {
    .format = arc::Format::Rar,
    .defaultCommand = u"-e --i -o -j",
    .libraryName = u"unrar32.DLL",
    .archiveKind = u"Unrar",
    .defaultCheckMode = 0,
    .patternFromCaller = false,
    .dateSeparator = QLatin1Char('/'),
    .outputBytesPerMember = 80,
    .cursorModeInLayer = false,
    .ignoresUnreachableCommand = false,
};

} // namespace

// This takes the layer registered for the format named in kTraits.
cArcUnrar::cArcUnrar()
    : cArcUnrar(arc::layerFor(kTraits.format)) {}

cArcUnrar::cArcUnrar(std::shared_ptr<arc::Layer> layer)
    : ArcWrapper(kTraits, std::move(layer)) {}
