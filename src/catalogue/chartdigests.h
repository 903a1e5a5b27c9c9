#pragma once
// The md5 and the sha256 of a chart's bytes, taken by OpenSSL's libcrypto,
// which uses the processor's SHA instructions where it has them. Touches
// nothing shared, so the scans of an import take them on their worker threads.

#include "support/chartidentity.h"

#include <QByteArrayView>

// Fills the digests of the identity from the bytes and marks them known;
// leaves them unknown when libcrypto fails.
void digestChart(QByteArrayView bytes, ChartIdentity& identity);
