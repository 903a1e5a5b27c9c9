#pragma once
// The wrapper for LHA archives.

#include "archive/arcwrapper.h"
#include "archive/layerregistry.h"

class cArcUnlha final : public ArcWrapper {
public:
    // Uses the layer installed for the format (the real one unless a test put a fake in).
    cArcUnlha()
        : cArcUnlha(arc::layerFor(arc::Format::Lha)) {}
    explicit cArcUnlha(std::shared_ptr<arc::Layer> layer)
        : ArcWrapper(wrapperTraits::Lha, std::move(layer)) {}
};
