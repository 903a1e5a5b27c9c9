/*
 * Declares the libarchive-backed layer for one format. The public functions are the Layer
 * overrides. The private helpers share the per-handle reading state in open_, and command() guards
 * itself with the busy flag.
 */
#pragma once
// The real function layer of one archive format, on libarchive.

#include "archive/layer.h"
#include "archive/safeextract.h"

#include <atomic>
#include <map>
#include <memory>

namespace arc {

struct ParsedCommand;

class LibarchiveLayer final : public Layer {
public:
    // `memberLimit` is the size beyond which a member is refused.
    explicit LibarchiveLayer(Format format, qint64 memberLimit = kMaxMemberBytes);
    ~LibarchiveLayer() override;

    qint32 command(quint32 hwnd, const QString& commandLine, QByteArray& output) override;
    bool checkArchive(const QString& path, qint32 mode) override;
    ArcHandle openArchive(quint32 hwnd, const QString& path, quint32 mode) override;
    qint32 findFirst(ArcHandle handle, const QString& pattern, MemberInfo& info) override;
    qint32 findNext(ArcHandle handle, MemberInfo& info) override;
    qint32 closeArchive(ArcHandle handle) override;
    quint16 version() override;
    bool running() override;
    bool backgroundMode() override;
    bool setBackgroundMode(bool on) override;
    bool cursorMode() override;
    bool setCursorMode(bool on) override;
    qint32 configDialog(quint32 hwnd, QByteArray& option, qint32 mode) override;

    // This layer's version: 1.00.
    static constexpr quint16 kVersion = 100;

private:
    struct OpenArchive;
    struct Member;
    // Member means a header was read. End means the archive ended. Broken means libarchive failed
    // to read a header. OtherFormat means the first header showed a format that is not this
    // layer's.
    enum class Step { Member, End, Broken, OtherFormat };

    qint32 extract(const ParsedCommand& command, QString& log);
    qint32 list(const ParsedCommand& command, QString& log);
    std::unique_ptr<OpenArchive> openState(const QString& path, qint32& error, bool withStoredFields);
    // Reads the next member header; only Step::Member fills `member`.
    Step nextMember(OpenArchive& state, Member& member);
    qint32 nextMatching(OpenArchive& state, MemberInfo& info);

    const Format format_;
    // Combined with the running budget's member limit, and the smaller of the two applies.
    const qint64 memberLimit_;
    // Set through exchange() when command() starts and cleared when it returns. It is atomic, so
    // running() can read it while a command runs.
    std::atomic<bool> busy_{false};
    std::atomic<bool> background_{false};
    std::atomic<bool> cursor_{false};
    // Owns each open archive's state, keyed by the handle openArchive() returned.
    std::map<ArcHandle, std::unique_ptr<OpenArchive>> open_;
    // Starts at 1 because 0 means the archive could not be opened.
    ArcHandle nextHandle_ = 1;
};

} // namespace arc
