#pragma once
// The peak resident memory of this process, for tests that bound what a
// hostile input may take.

#include <QByteArray>
#include <QFile>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace hardening {

// Starts a new peak from the memory in use now.
inline void resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// The peak resident memory since the last reset, in megabytes.
inline qint64 peakMemoryMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    return 0;
}

// AddressSanitizer keeps freed memory aside for a while, so peaks say
// nothing about the program there; the bounds hold in ordinary builds.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPeaksMeanSomething = false;
#else
inline constexpr bool kPeaksMeanSomething = true;
#endif

inline void expectPeakBelow(qint64 startMb, qint64 boundMb) {
    if (kPeaksMeanSomething) {
        EXPECT_LT(peakMemoryMb() - startMb, boundMb) << "megabytes above the start";
    }
}

} // namespace hardening
