#pragma once
// Whether a running vesk has got ready for the signals that end it through
// its shutdown: it catches them once its window shows and its catalogue is
// loaded, so a signal sent from then on is one it saves for.

#include "mainwindow/terminationsignals.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace testsupport {

// The signals the process catches, from /proc.
inline bool catchesEndingSignals(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:")) continue;
        const quint64 caught = line.mid(7).trimmed().toULongLong(nullptr, 16);
        for (const int signal : TerminationSignals::kSignals)
            if (!(caught & (quint64(1) << (signal - 1)))) return false;
        return true;
    }
    return false;
}

} // namespace testsupport
