#pragma once
// Everything in which the archiver wrappers differ, as data.

#include "archive/layer.h"

#include <QChar>
#include <QStringView>

struct WrapperTraits {
    arc::Format format;
    QStringView defaultCommand;
    QStringView libraryName; // put into the result-code messages
    QStringView archiveKind;
    qint16 defaultCheckMode;
    bool patternFromCaller; // false: the find functions always get "*.*"
    QChar dateSeparator;
    qint32 outputBytesPerMember;    // command output buffer: (MaxFileCount + 4) times this
    bool cursorModeInLayer;         // false: a flag kept in the wrapper
    bool ignoresUnreachableCommand; // true: a command the layer cannot take returns 0
};

namespace wrapperTraits {

extern const WrapperTraits Lha;
extern const WrapperTraits Zip;
extern const WrapperTraits Cab;
extern const WrapperTraits Rar;
extern const WrapperTraits SevenZip;

} // namespace wrapperTraits
