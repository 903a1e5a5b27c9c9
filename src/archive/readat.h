#pragma once
// Reading an archive as bytes at offsets, so that its header readers are
// functions over bytes that tests and fuzzers can call without a file.

#include <QByteArray>
#include <QtGlobal>
#include <functional>

namespace arc {

// Bytes at an offset; fewer (or none) past the end.
using ReadAt = std::function<QByteArray(qint64 offset, qint64 length)>;

} // namespace arc
