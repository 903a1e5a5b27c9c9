#pragma once
// The wrapper for 7z archives.

#include "archive/arcwrapper.h"
#include "archive/layerregistry.h"

class cArc7zip final : public ArcWrapper {
public:
    // Uses the layer installed for the format (the real one unless a test put a fake in).
    cArc7zip()
        : cArc7zip(arc::layerFor(arc::Format::SevenZip)) {}
    explicit cArc7zip(std::shared_ptr<arc::Layer> layer)
        : ArcWrapper(wrapperTraits::SevenZip, std::move(layer)) {}
};
