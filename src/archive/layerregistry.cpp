/*
 * Maps each archive format to its function layer. An installed fake wins; otherwise the format
 * gets a real libarchive layer, built once on first use and shared for the rest of the process.
 */
#include "archive/layerregistry.h"

#include "archive/libarchivelayer.h"

#include <array>

namespace arc {
namespace {

// The Format enum's value indexes both arrays directly, so this must equal the number of Format
// enumerators.
constexpr std::size_t kFormatCount = 5;

std::array<std::shared_ptr<Layer>, kFormatCount>& installed() {
    static std::array<std::shared_ptr<Layer>, kFormatCount> layers;
    return layers;
}

std::shared_ptr<Layer> realLayer(Format format) {
    // The entries must follow the order of the Format enumerators, because they are looked up by
    // enum value.
    static const std::array<std::shared_ptr<Layer>, kFormatCount> real = {
        std::make_shared<LibarchiveLayer>(Format::Lha), std::make_shared<LibarchiveLayer>(Format::Zip),
        std::make_shared<LibarchiveLayer>(Format::Cab), std::make_shared<LibarchiveLayer>(Format::Rar),
        std::make_shared<LibarchiveLayer>(Format::SevenZip)};
    return real[static_cast<std::size_t>(format)];
}

} // namespace

std::shared_ptr<Layer> layerFor(Format format) {
    const auto& fake = installed()[static_cast<std::size_t>(format)];
    // An empty slot falls through to the real layer, so installing a null pointer has the same
    // effect as restoring that one format.
    return fake ? fake : realLayer(format);
}

void installLayer(Format format, std::shared_ptr<Layer> layer) {
    installed()[static_cast<std::size_t>(format)] = std::move(layer);
}

void restoreRealLayers() {
    // Empties every slot at once. The real layers stay alive, held by realLayer's static array.
    installed() = {};
}

} // namespace arc
