/*
 * Answers every arc::Layer call from its public configuration fields and records each call's
 * inputs in the fields below them. Every function first calls reach, so setting unreachable makes
 * any call throw. openArchive resets the member cursor, and findFirst and findNext walk on from
 * it, so listing starts again only after a new open. The handle is always 7 and is ignored by
 * every function that takes one.
 */
#pragma once
// A function layer that tests control: which members it reports, what its
// commands answer, its version, whether it can be reached at all, and a record
// of what the wrapper handed it.

#include "archive/layer.h"
#include "archive/memberselection.h"
#include "support/errors.h"

#include <QStringList>
#include <cstring>
#include <vector>

namespace archivetest {

class FakeLayer : public arc::Layer {
public:
    // What the layer does.
    bool unreachable = false; // every function throws LayerUnavailable
    // When false, openArchive returns the null handle 0 and does not count an open.
    bool opens = true;
    bool recognises = true;
    quint16 reportedVersion = 100;
    std::vector<arc::MemberInfo> members;
    QByteArray commandText;       // written into the output buffer
    bool fillWholeBuffer = false; // fills every byte, leaving no NUL
    qint32 commandResult = 0;
    qint32 dialogResult = 0;
    QByteArray dialogText;

    // What the wrapper asked.
    QStringList commands;
    // Stays -1 until command is first called.
    qsizetype lastBufferBytes = -1;
    QString lastPattern;
    // Stays -1 until checkArchive is first called.
    qint32 lastCheckMode = -1;
    QByteArray lastOption;
    int opened = 0;
    int closed = 0;
    // Set by setCurrentMode and reported by cursorMode, so a test can see a mode change
    // round-trip.
    bool cursor = false;

    qint32 command(quint32, const QString& commandLine, QByteArray& output) override {
        reach();
        commands.append(commandLine);
        lastBufferBytes = output.size();
        if (fillWholeBuffer) {
            output.fill('x');
        } else {
            // Copies at most size - 1 bytes, so the byte after the text stays whatever the buffer
            // held; in a zero-filled buffer that is a terminating NUL. std::max keeps the count at
            // zero for an empty buffer, where size - 1 is -1.
            const qsizetype n = std::min(commandText.size(), output.size() - 1);
            std::memcpy(output.data(), commandText.constData(), std::size_t(std::max<qsizetype>(n, 0)));
        }
        return commandResult;
    }
    bool checkArchive(const QString&, qint32 mode) override {
        reach();
        lastCheckMode = mode;
        return recognises;
    }
    arc::ArcHandle openArchive(quint32, const QString&, quint32) override {
        reach();
        // No open is counted and the cursor is not reset.
        if (!opens) return 0;
        ++opened;
        next_ = 0;
        return 7;
    }
    qint32 findFirst(arc::ArcHandle, const QString& pattern, arc::MemberInfo& info) override {
        reach();
        lastPattern = pattern;
        // Delegates to findNext from the current cursor; it does not rewind on its own.
        return findNext(7, info);
    }
    qint32 findNext(arc::ArcHandle, arc::MemberInfo& info) override {
        reach();
        while (next_ < members.size()) {
            const arc::MemberInfo& member = members[next_++];
            // Matches with the same memberMatchesPattern used for real member selection, so
            // patterns behave as they would against a real layer.
            if (arc::memberMatchesPattern(lastPattern, member.path)) {
                info = member;
                return 0;
            }
        }
        // -1 signals that no further member matches.
        return -1;
    }
    qint32 closeArchive(arc::ArcHandle) override {
        reach();
        ++closed;
        return 0;
    }
    quint16 version() override {
        reach();
        return reportedVersion;
    }
    bool running() override {
        reach();
        return false;
    }
    bool backgroundMode() override {
        reach();
        return false;
    }
    bool setBackgroundMode(bool) override {
        reach();
        return true;
    }
    bool cursorMode() override {
        reach();
        return cursor;
    }
    bool setCursorMode(bool on) override {
        reach();
        cursor = on;
        return true;
    }
    qint32 configDialog(quint32, QByteArray& option, qint32) override {
        reach();
        lastOption = option;
        // The option bytes are recorded before they are overwritten. The copy is cut to the
        // buffer's size and adds no NUL.
        std::memcpy(option.data(), dialogText.constData(),
                    std::size_t(std::min(dialogText.size(), option.size())));
        return dialogResult;
    }

private:
    void reach() const {
        // reach is the single gate every function passes through before doing anything.
        if (unreachable) throw LayerUnavailable("fake layer not reachable");
    }
    std::size_t next_ = 0;
};

inline arc::MemberInfo member(const QString& path, qint64 size = 1) {
    arc::MemberInfo info;
    info.path = path;
    info.originalSize = size;
    // DOS date bits: day in the low five bits, month in the next four, and the year offset from
    // bit 9.
    info.dosDate = (21 << 9) | (3 << 5) | 15;  // 15 March 2001
    // DOS time bits: hours from bit 11, minutes in bits 5 to 10, and seconds halved in the low
    // five bits, so 4 stands for 8 seconds.
    info.dosTime = (17 << 11) | (30 << 5) | 4; // 17:30:08
    info.attribute = QStringLiteral("---A");
    info.method = QStringLiteral("Deflated");
    return info;
}

} // namespace archivetest
