/*
 * Implements one format's archiver functions on top of libarchive. command() parses the command
 * line, runs either list() or extract(), and writes the log into the caller's buffer in code page
 * 932; a command that arrives while another is running is refused as busy. Both paths, like the
 * handle-based find functions, get members through nextMember(). That function reads the next
 * header, checks the format once per archive and pairs each member with its stored header.
 * openArchive() keeps each archive's reading state in open_ under a new handle until
 * closeArchive() drops it.
 */
#include "archive/libarchivelayer.h"

#include "archive/commandline.h"
#include "archive/extractionbudget.h"
#include "archive/libarchivereader.h"
#include "archive/listingtext.h"
#include "archive/memberinfo.h"
#include "archive/memberselection.h"
#include "archive/resultcodes.h"
#include "archive/storedfields.h"
#include "support/cp932.h"

#include <archive.h>
#include <archive_entry.h>
#include <array>
#include <cstring>

namespace arc {
namespace {

// Check modes: the low two bits choose how deep the check reads.
constexpr qint32 kCheckHeadersOnly = 0;
// Level 1 reads every header without reading member data.
constexpr qint32 kCheckAllHeaders = 1;
// Only the low two bits count: mode 6 gives level 2, and levels 2 and 3 also read each member's
// data.
constexpr qint32 kCheckLevelMask = 3;

// Writes the text into the caller's buffer: NUL-terminated when it fits,
// otherwise as much as fits and no NUL, which tells the caller it was cut.
void writeOutput(const QString& text, QByteArray& output) {
    // The text is encoded before it is measured, so the cut below counts bytes, not characters.
    const QByteArray bytes = cp932::encode(text);
    // With a 10-byte buffer, a 4-byte text is copied and NUL-terminated at offset 4. A 10-byte
    // text fills the buffer with no NUL. A zero-sized buffer gets nothing.
    const qsizetype copied = std::min(bytes.size(), output.size());
    std::memcpy(output.data(), bytes.constData(), std::size_t(copied));
    if (copied < output.size()) output[copied] = '\0';
}

// Keeps the first failure of a command: later ones are usually its echo.
void noteFailure(qint32& result, qint32 failure) {
    // Any failure after the first leaves the result unchanged.
    if (result == code::Success) result = failure;
}

// Reads every byte of the current member, which makes libarchive check it.
bool readWholeMember(struct archive* reader) {
    // The data is read into this block and discarded; only the outcome of reading matters.
    std::array<char, 64 * 1024> block;
    la_ssize_t got;
    while ((got = archive_read_data(reader, block.data(), block.size())) > 0) {
    }
    // archive_read_data returns 0 at the member's end and a negative status on failure, so this is
    // true only when the loop stopped at the end.
    return got == 0;
}

bool headerRead(int status) {
    // A warning still comes with a header that was read, so only worse statuses count as failure.
    return status == ARCHIVE_OK || status == ARCHIVE_WARN;
}

// This scope only clears the flag. command() has already set it through exchange(), and the scope
// clears it on every way out.
class BusyScope {
public:
    explicit BusyScope(std::atomic<bool>& busy)
        : busy_(busy) {}
    ~BusyScope() { busy_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    std::atomic<bool>& busy_;
};

} // namespace

// The reading state of one open archive. formatChecked makes the format check run once, on the
// first header. Once set, ended makes later searches return -1 without reading again.
struct LibarchiveLayer::OpenArchive {
    OpenedArchive opened;
    StoredDirectory stored;
    QString pattern;
    bool formatChecked = false;
    bool ended = false;
};

// One member as libarchive reads it, with the path the layer settles on.
struct LibarchiveLayer::Member {
    // The entry belongs to the reader and is replaced by the next header read, so it is valid only
    // until then.
    struct archive_entry* entry = nullptr;
    QString path;
    // Points into the OpenArchive's stored directory; null when no stored header matched.
    const StoredFields* stored = nullptr;
};

LibarchiveLayer::Step LibarchiveLayer::nextMember(OpenArchive& state, Member& member) {
    struct archive* reader = state.opened.reader.get();
    const int status = archive_read_next_header(reader, &member.entry);
    if (status == ARCHIVE_EOF) return Step::End;
    if (!headerRead(status)) return Step::Broken;
    // exchange() sets the flag and returns its old value, so isOwnFormat() runs only on the first
    // header that is read.
    if (!std::exchange(state.formatChecked, true) && !isOwnFormat(format_, reader)) return Step::OtherFormat;
    member.path = memberPath(member.entry);
    // A member whose size is not recorded is matched as size 0.
    const qint64 size = archive_entry_size_is_set(member.entry) ? archive_entry_size(member.entry) : 0;
    // Every member is matched against the stored headers, chosen or not, so
    // that headers and members stay in step.
    member.stored = state.stored.match(member.path, size, archive_read_header_position(reader));
    // A non-empty stored name replaces the name libarchive decoded. memberPath() still adds the
    // trailing "/" for folders.
    if (member.stored && !member.stored->name.isEmpty())
        member.path = memberPath(member.entry, member.stored->name);
    return Step::Member;
}

LibarchiveLayer::LibarchiveLayer(Format format, qint64 memberLimit)
    : format_(format)
    , memberLimit_(memberLimit) {}

LibarchiveLayer::~LibarchiveLayer() = default;

qint32 LibarchiveLayer::command(quint32, const QString& commandLine, QByteArray& output) {
    // A refused call returns before BusyScope exists, so it cannot clear the flag of the command
    // that is running. The output buffer is left untouched in that case.
    if (busy_.exchange(true)) return code::Busy;
    const BusyScope busy(busy_);
    QString log;
    // If the line does not parse, the result stays CommandWrong and an empty log is written.
    qint32 result = code::CommandWrong;
    if (const auto parsed = parseCommandLine(commandLine))
        result = parsed->action == CommandAction::List ? list(*parsed, log) : extract(*parsed, log);
    writeOutput(log, output);
    return result;
}

qint32 LibarchiveLayer::extract(const ParsedCommand& command, QString& log) {
    MemberSelection selection;
    for (const QString& selector : command.selectors)
        selection.add(selector);
    for (const QString& listPath : command.memberLists) {
        const auto members = readMemberList(listPath);
        // An unreadable member list stops the command before the archive is opened.
        if (!members) return code::CannotOpenWorkFile;
        for (const MemberListEntry& member : *members)
            selection.add(member.member, member.outputName);
    }
    // With no selectors and no lists, every member is selected.
    if (command.selectors.isEmpty() && command.memberLists.isEmpty()) selection.add(u"*.*");

    qint32 result = code::Success;
    // RAR 4 names come from the stored headers, so extraction needs them too.
    const std::unique_ptr<OpenArchive> state = openState(command.archivePath, result, format_ == Format::Rar);
    if (!state) return result;
    auto folder = OutputFolder::open(command.outputFolder, result);
    if (!folder) return result;

    // The budget of the import or play this command belongs to; a command on
    // its own has a whole one. The disk's free space bounds it further.
    ExtractionBudget ownBudget;
    ExtractionBudget& budget =
        ExtractionBudgetScope::current() ? *ExtractionBudgetScope::current() : ownBudget;
    // Example: with 1 GiB left in the budget and 300 MiB free on the disk, room is 300 − 256 = 44
    // MiB. If free space is below the margin, room is negative and roomLeft clamps it to 0.
    const qint64 room = std::min(budget.remaining(), folder->freeBytes() - kFreeSpaceMargin);
    qint64 spent = 0;

    struct archive* reader = state->opened.reader.get();
    for (;;) {
        Member member;
        const Step step = nextMember(*state, member);
        if (step == Step::End) break;
        if (step == Step::OtherFormat) return code::NotThisFormat;
        if (step == Step::Broken) {
            noteFailure(result, code::BrokenHeader);
            break;
        }
        struct archive_entry* entry = member.entry;
        const QString& path = member.path;
        // Folders are never written; their files are created under the output folder by name.
        if (archive_entry_filetype(entry) == AE_IFDIR) continue;
        const std::optional<QString> outputName = selection.take(path);
        if (!outputName) continue;
        const auto bareName = safeBareName(entry, path);
        // A member with no safe bare name is only logged, and the result stays as it was.
        if (!bareName) {
            log += QStringLiteral("Skipped ") + path + QLatin1Char('\n');
            continue;
        }
        const qint64 roomLeft = std::max<qint64>(0, room - spent);
        const qint64 memberLimit = std::min(memberLimit_, budget.memberLimit());
        // Example: a member limit of 100 and 30 bytes of room left give a limit of 30.
        const qint64 limit = std::min(memberLimit, roomLeft);
        qint64 bytes = 0;
        const qint32 written =
            folder->write(reader, entry, outputName->isEmpty() ? *bareName : *outputName, limit, bytes);
        // Bytes are counted even when the write failed, so a member refused half-way still uses up
        // budget.
        spent += bytes;
        budget.spend(bytes);
        if (written != code::Success) {
            noteFailure(result, written);
            log += QStringLiteral("Failed ") + path + QLatin1Char('\n');
            // Past the budget, the rest of the archive would only be refused
            // in turn, after being read through to no purpose.
            if (written == code::DiskFull && limit == roomLeft && roomLeft < memberLimit) {
                budget.markReached();
                break;
            }
            // A reader whose data has failed once is not to be trusted with the
            // next member: libarchive's CAB reader, for one, crashes there.
            if (written == code::ReadError) break;
        } else {
            log += QStringLiteral("Extracted ") + path + QLatin1Char('\n');
        }
    }
    // Either Success or the first failure seen, including a broken header found after earlier
    // failures.
    return result;
}

qint32 LibarchiveLayer::list(const ParsedCommand& command, QString& log) {
    MemberSelection selection;
    for (const QString& selector : command.selectors)
        selection.add(selector);
    // An empty selection means every member.
    if (selection.isEmpty()) selection.add(u"*.*");
    qint32 result = code::Success;
    // Listing always reads the stored headers, since describeMember() takes its fields from them.
    const std::unique_ptr<OpenArchive> state = openState(command.archivePath, result, true);
    if (!state) return result;
    // The pattern lets every member through, so only the selection filters. This state is local
    // and never enters open_.
    state->pattern = QStringLiteral("*.*");
    std::vector<MemberInfo> members;
    MemberInfo info;
    while (nextMatching(*state, info) == 0)
        if (selection.matches(info.path)) members.push_back(info);
    // The listing replaces the log entirely.
    log = listingText(command.archivePath, members);
    return result;
}

bool LibarchiveLayer::checkArchive(const QString& path, qint32 mode) {
    OpenedArchive opened = openArchiveFile(format_, path);
    if (!opened.reader) return false;
    struct archive* reader = opened.reader.get();
    struct archive_entry* entry = nullptr;
    int status = archive_read_next_header(reader, &entry);
    // An archive with no members passes when libarchive recognised it as this format.
    if (status == ARCHIVE_EOF) return isOwnFormat(format_, reader);
    if (!headerRead(status) || !isOwnFormat(format_, reader)) return false;
    const qint32 level = mode & kCheckLevelMask;
    // Level 0 accepts after the first header alone.
    if (level == kCheckHeadersOnly) return true;
    for (;;) {
        // At levels 2 and 3 the data of each member is read before the next header, which is where
        // libarchive detects damaged data.
        if (level > kCheckAllHeaders && !readWholeMember(reader)) return false;
        status = archive_read_next_header(reader, &entry);
        if (status == ARCHIVE_EOF) return true;
        if (!headerRead(status)) return false;
    }
}

std::unique_ptr<LibarchiveLayer::OpenArchive> LibarchiveLayer::openState(const QString& path, qint32& error,
                                                                         bool withStoredFields) {
    // error is written only on failure; on success the caller's value is left as it was.
    OpenedArchive opened = openArchiveFile(format_, path);
    if (!opened.reader) {
        error = opened.error;
        return nullptr;
    }
    auto state = std::make_unique<OpenArchive>();
    state->opened = std::move(opened);
    ArchiveFile& file = *state->opened.file;
    // The stored headers are read from the same open file, through its own read function and size.
    if (withStoredFields) state->stored = StoredDirectory::read(format_, file.readAt(), file.size());
    return state;
}

ArcHandle LibarchiveLayer::openArchive(quint32, const QString& path, quint32) {
    qint32 error = code::Success;
    // Handles always read the stored headers.
    std::unique_ptr<OpenArchive> state = openState(path, error, true);
    if (!state) return 0;
    // Handles start at 1 and only grow, so 0 is never issued and stays the failure value. Closed
    // handles are not reused.
    const ArcHandle handle = nextHandle_++;
    open_.emplace(handle, std::move(state));
    return handle;
}

qint32 LibarchiveLayer::nextMatching(OpenArchive& state, MemberInfo& info) {
    while (!state.ended) {
        Member member;
        // End, a broken header and a foreign format all end the enumeration for good; the caller
        // sees -1 for each.
        if (nextMember(state, member) != Step::Member) {
            state.ended = true;
            break;
        }
        // Members that do not match the pattern are skipped here, but nextMember() has already
        // paired them with their stored headers, which keeps the two in step.
        if (memberMatchesPattern(state.pattern, member.path)) {
            info = describeMember(state.opened.reader.get(), member.entry, member.path, member.stored);
            return 0;
        }
    }
    return -1;
}

qint32 LibarchiveLayer::findFirst(ArcHandle handle, const QString& pattern, MemberInfo& info) {
    const auto found = open_.find(handle);
    if (found == open_.end()) return -1;
    // The pattern changes, but reading goes on from the reader's current position.
    found->second->pattern = pattern;
    return nextMatching(*found->second, info);
}

qint32 LibarchiveLayer::findNext(ArcHandle handle, MemberInfo& info) {
    const auto found = open_.find(handle);
    // An unknown handle gives -1 without reading.
    return found == open_.end() ? -1 : nextMatching(*found->second, info);
}

qint32 LibarchiveLayer::closeArchive(ArcHandle handle) {
    // Erasing destroys the state, which frees the reader and then the file.
    return open_.erase(handle) == 1 ? 0 : -1;
}

quint16 LibarchiveLayer::version() {
    return kVersion;
}

bool LibarchiveLayer::running() {
    // True only while a command() call is running.
    return busy_;
}

bool LibarchiveLayer::backgroundMode() {
    return background_;
}

// The mode is only stored; setting it always succeeds.
bool LibarchiveLayer::setBackgroundMode(bool on) {
    background_ = on;
    return true;
}

bool LibarchiveLayer::cursorMode() {
    return cursor_;
}

bool LibarchiveLayer::setCursorMode(bool on) {
    cursor_ = on;
    return true;
}

// There are no settings to show: the layer leaves no option text.
qint32 LibarchiveLayer::configDialog(quint32, QByteArray&, qint32) {
    return 0;
}

} // namespace arc
