#pragma once
// The wrapper for CAB archives.

#include "archive/arcwrapper.h"

class cArcCAB final : public ArcWrapper {
public:
    // Uses the layer installed for the format (the real one unless a test put a fake in).
    cArcCAB();
    explicit cArcCAB(std::shared_ptr<arc::Layer> layer);
};
