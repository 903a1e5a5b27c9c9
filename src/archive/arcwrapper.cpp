/*
 * Builds the shared archiver wrapper over an arc::Layer, with each archive kind differing only in
 * the WrapperTraits it passes in. SetArcFile opens the archive, walks its members with findFirst
 * and findNext, and turns each member into an ArcEntry; the member accessors then read that table.
 * Until SetArcFile or replaceEntries runs, the table is empty and every index throws
 * IndexOutOfRange. setCommandLine runs a command into a buffer sized from MaxFileCount and keeps
 * its text through the virtual outputFrom. That call and ConfigDialog set the return code that
 * ErrString explains.
 */
#include "archive/arcwrapper.h"

#include "archive/errstring.h"
#include "archive/storedfields.h"
#include "support/cp932.h"
#include "support/errors.h"
#include "support/platform.h"

#include <QCoreApplication>

namespace {

// Closes an open archive however the enumeration ends.
class OpenHandle {
public:
    // A zero handle stands for a failed open, and the destructor skips it.
    OpenHandle(arc::Layer& layer, arc::ArcHandle handle)
        : layer_(layer)
        , handle_(handle) {}
    ~OpenHandle() {
        if (handle_ != 0) layer_.closeArchive(handle_);
    }
    // Copying is deleted because two copies would close the same handle twice.
    OpenHandle(const OpenHandle&) = delete;
    OpenHandle& operator=(const OpenHandle&) = delete;

private:
    arc::Layer& layer_;
    arc::ArcHandle handle_;
};

// The message names the archive path as %1 and is shown when openArchive returns 0.
QString openFailureText(const QString& path) {
    return QCoreApplication::translate("cArc", "'%1' のﾊﾝﾄﾞﾙの取得に失敗したのサ\rヽ( ´ー｀)丿ﾌｯ").arg(path);
}

} // namespace

ArcWrapper::ArcWrapper(const WrapperTraits& traits, std::shared_ptr<arc::Layer> layer)
    : traits_(traits)
    , layer_(std::move(layer))
    , checkMode_(traits.defaultCheckMode) {}

const ArcEntry& ArcWrapper::entryAt(qint16 intIndex) const {
    // The negative case is checked before the cast to size_t. With three entries, index 3 throws.
    if (intIndex < 0 || std::size_t(intIndex) >= entries_.size())
        throw IndexOutOfRange("archive member index out of range");
    return entries_[std::size_t(intIndex)];
}

void ArcWrapper::replaceEntries(std::vector<ArcEntry> entries) {
    entries_ = std::move(entries);
    // An empty table gets one entry with all texts empty, so index 0 stays readable even when the
    // count is 0.
    if (entries_.empty()) entries_.resize(1);
}

qint16 ArcWrapper::SetArcFile(const QString& strArcFile, const QString& seekFile) {
    // Only traits that take the caller's pattern use seekFile. Every other case, including an
    // empty seekFile, searches "*.*".
    const QString pattern =
        !traits_.patternFromCaller || seekFile.isEmpty() ? QStringLiteral("*.*") : seekFile;
    const arc::ArcHandle handle = layer_->openArchive(quint32(hwnd_), strArcFile, 0);
    // The table starts with one empty entry, so a failed open still leaves an entry 0 while the
    // count is 0.
    std::vector<ArcEntry> entries(1);
    qint16 count = 0;
    if (handle == 0) {
        platform::messageBox(openFailureText(strArcFile), platform::appTitle(),
                             platform::MsgIcon::Exclamation, platform::MsgButtons::Ok);
    } else {
        // The handle is closed when this block exits, including when findNext or entryFromMember
        // throws.
        const OpenHandle closer(*layer_, handle);
        arc::MemberInfo member;
        // The count is 16-bit: a table of contents stops at its largest value.
        for (qint32 found = layer_->findFirst(handle, pattern, member);
             found == 0 && count < arc::kMaxTableMembers; found = layer_->findNext(handle, member)) {
            // The table grows by one entry per member, and the first member overwrites the empty
            // starting entry. For two members the sizes go 1, then 2.
            entries.resize(std::size_t(count) + 1);
            entries[std::size_t(count)] = arc::entryFromMember(member, traits_.dateSeparator);
            ++count;
        }
    }
    // The table is replaced only after the handle has been closed.
    replaceEntries(std::move(entries));
    return count;
}

QString ArcWrapper::outputFrom(const QByteArray& buffer, qint32) const {
    const qsizetype end = buffer.indexOf('\0');
    // result is ignored here. The bytes are read as code page 932.
    return end < 0 ? output_ : cp932::decode(QByteArrayView(buffer).first(end));
}

void ArcWrapper::setCommandLine(const QString& strCommandLine) {
    // With the default 256 members and 80 bytes per member, the buffer is 260 × 80 = 20,800 bytes.
    // A MaxFileCount below -4 gives a negative product, which is clamped to an empty buffer.
    const qint32 bufferBytes = std::max(0, (qint32(maxFileCount_) + 4) * traits_.outputBytesPerMember);
    QByteArray buffer(bufferBytes, '\0');
    qint32 result = 0;
    try {
        // If the layer throws and the exception is rethrown, the output, the command line and the
        // return code all keep their previous values.
        result = layer_->command(quint32(hwnd_), strCommandLine, buffer);
    } catch (const LayerUnavailable&) {
        // Traits that ignore an unreachable layer (LHA here) carry on as if the command succeeded
        // with no output. All other wrappers pass LayerUnavailable to the caller.
        if (!traits_.ignoresUnreachableCommand) throw;
        // The buffer is zeroed so that outputFrom finds a NUL at position 0.
        buffer.fill('\0');
        result = 0;
    }
    output_ = outputFrom(buffer, result);
    commandLine_ = strCommandLine;
    returnCode_ = result;
}

QString ArcWrapper::ErrString() const {
    // The message reflects the last setCommandLine or ConfigDialog, since those are the two places
    // that set returnCode_.
    return arc::errorMessage(returnCode_, traits_.libraryName, traits_.archiveKind);
}

bool ArcWrapper::CheckArchive(const QString& strFileName) {
    try {
        // An unreachable layer is reported as "not an archive" rather than thrown.
        return layer_->checkArchive(strFileName, checkMode_);
    } catch (const LayerUnavailable&) {
        return false;
    }
}

qint16 ArcWrapper::Version() {
    return qint16(layer_->version());
}

bool ArcWrapper::Running() {
    return layer_->running();
}

bool ArcWrapper::BackGroundMode() {
    return layer_->backgroundMode();
}

void ArcWrapper::setBackGroundMode(bool bNewValue) {
    layer_->setBackgroundMode(bNewValue);
}

bool ArcWrapper::CursorMode() {
    // Where the layer does not hold the cursor mode, a local flag keeps it. That flag starts as
    // true and never reaches the layer.
    return traits_.cursorModeInLayer ? layer_->cursorMode() : keptCursorMode_;
}

void ArcWrapper::setCursorMode(bool blnNewValue) {
    if (traits_.cursorModeInLayer)
        layer_->setCursorMode(blnNewValue);
    else
        keptCursorMode_ = blnNewValue;
}

QString ArcWrapper::ConfigDialog(const QString& strOption, qint32 lngMode) {
    // The text is encoded into at most 257 bytes and then padded with NULs to exactly 257, so the
    // dialog has the full buffer to write into.
    QByteArray option = cp932::encode(QStringView(strOption).left(kOptionBytes), kOptionBytes);
    option.append(QByteArray(kOptionBytes - option.size(), '\0'));
    const qint32 result = layer_->configDialog(quint32(hwnd_), option, lngMode);
    returnCode_ = result;
    // A zero result gives an empty text. Any other result gives the option text up to its first
    // NUL.
    if (result == 0) return QString();
    const qsizetype end = option.indexOf('\0');
    return cp932::decode(end < 0 ? QByteArrayView(option) : QByteArrayView(option).first(end));
}
