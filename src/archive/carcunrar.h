#pragma once
// The wrapper for RAR (4 and 5) archives.

#include "archive/arcwrapper.h"
#include "archive/layerregistry.h"

class cArcUnrar final : public ArcWrapper {
public:
    // Uses the layer installed for the format (the real one unless a test put a fake in).
    cArcUnrar()
        : cArcUnrar(arc::layerFor(arc::Format::Rar)) {}
    explicit cArcUnrar(std::shared_ptr<arc::Layer> layer)
        : ArcWrapper(wrapperTraits::Rar, std::move(layer)) {}
};
