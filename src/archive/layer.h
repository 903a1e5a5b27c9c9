#pragma once
// The archiver function layer: one set of functions per archive format, in the
// shape of the classic archiver libraries (command line, check, open, find
// first/next, close, version, busy flag, modes, settings dialog). The wrappers
// call nothing else, so tests can put a fake in place of the real layer: a
// missing library, an old version, a busy one, an archive that does not open.
//
// A layer that cannot be reached at all throws LayerUnavailable from every
// function; the real layers never do.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace arc {

enum class Format { Lha, Zip, Cab, Rar, SevenZip };

// One archive member as the find functions report it.
struct MemberInfo {
    qint64 originalSize = 0;
    qint64 packedSize = 0; // 0 when the format keeps no size per member
    quint32 crc = 0;       // 0 when the format keeps no checksum per member
    quint16 ratio = 0;     // packed size in tenths of a percent of the original
    quint16 dosDate = 0;   // bits 9-15 years since 1980, 5-8 month, 0-4 day
    quint16 dosTime = 0;   // bits 11-15 hour, 5-10 minute, 0-4 seconds / 2
    QString path;          // as stored, "/" or "\" between folders
    QString attribute;
    QString method;
};

// An open archive; 0 means that the archive could not be opened.
using ArcHandle = quintptr;

class Layer {
public:
    virtual ~Layer() = default;

    // Runs a command line; writes the text output, NUL-terminated when it fits,
    // into `output` (whose size the caller chose) and returns 0 or an error code.
    virtual qint32 command(quint32 hwnd, const QString& commandLine, QByteArray& output) = 0;
    // True when the file is an archive of this layer's format.
    virtual bool checkArchive(const QString& path, qint32 mode) = 0;

    virtual ArcHandle openArchive(quint32 hwnd, const QString& path, quint32 mode) = 0;
    // 0 when a member matching the pattern was written into `info`; any other
    // value ends the enumeration.
    virtual qint32 findFirst(ArcHandle handle, const QString& pattern, MemberInfo& info) = 0;
    virtual qint32 findNext(ArcHandle handle, MemberInfo& info) = 0;
    virtual qint32 closeArchive(ArcHandle handle) = 0;

    // The layer's own version, a hundredfold (80 means 0.80).
    virtual quint16 version() = 0;
    virtual bool running() = 0;
    virtual bool backgroundMode() = 0;
    virtual bool setBackgroundMode(bool on) = 0;
    virtual bool cursorMode() = 0;
    virtual bool setCursorMode(bool on) = 0;
    // Shows the layer's settings; nonzero when it left an option text in `option`.
    virtual qint32 configDialog(quint32 hwnd, QByteArray& option, qint32 mode) = 0;
};

} // namespace arc
