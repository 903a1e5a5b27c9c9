#pragma once
// The identity a chart's bytes must get, worked out by Qt's own hashes, which
// share nothing with the libcrypto that vesk takes them with.

#include "support/chartidentity.h"

#include <QByteArrayView>

namespace testsupport {

// Known digests of the bytes; ArchiveDate 0, not gone.
ChartIdentity identityOf(QByteArrayView bytes);

} // namespace testsupport
