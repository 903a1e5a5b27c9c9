// Arbitrary bytes as a chart: the scan must neither crash nor hang nor read
// outside its input, and the same bytes must always give the same entry.
#include "chart/chartscan.h"

#include <QByteArrayView>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    BMSData first;
    scanChartText(bytes, first);
    BMSData second;
    scanChartText(bytes, second);
    if (!(first == second)) std::abort();
    return 0;
}
