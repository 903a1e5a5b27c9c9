#pragma once
// Which function layer each format's wrappers get when they are made without
// one. The real layers are made once and shared, as the libraries they stand
// for are loaded once per process; tests install fakes here so that wrappers
// made deep inside the program (by DetectArchiver) use them too.

#include "archive/layer.h"

#include <memory>

namespace arc {

std::shared_ptr<Layer> layerFor(Format format);

// Puts `layer` in place of the format's layer until restoreRealLayers().
void installLayer(Format format, std::shared_ptr<Layer> layer);
void restoreRealLayers();

} // namespace arc
