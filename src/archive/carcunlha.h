#pragma once
// The wrapper for LHA archives.

#include "archive/arcwrapper.h"

class cArcUnlha final : public ArcWrapper {
public:
    // Uses the layer installed for the format (the real one unless a test put a fake in).
    cArcUnlha();
    explicit cArcUnlha(std::shared_ptr<arc::Layer> layer);
};
