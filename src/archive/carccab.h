#pragma once
// The wrapper for CAB archives.

#include "archive/arcwrapper.h"
#include "archive/layerregistry.h"

class cArcCAB final : public ArcWrapper {
public:
    // Uses the layer installed for the format (the real one unless a test put a fake in).
    cArcCAB()
        : cArcCAB(arc::layerFor(arc::Format::Cab)) {}
    explicit cArcCAB(std::shared_ptr<arc::Layer> layer)
        : ArcWrapper(wrapperTraits::Cab, std::move(layer)) {}
};
