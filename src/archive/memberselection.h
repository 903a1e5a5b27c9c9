#pragma once
// Choosing archive members by the texts of a command line or a find function:
// "*.*", DOS-style patterns ("*" any run of characters, "?" one character) and
// member paths with "/" or "\" between folders, all without regard to case, as
// the archivers of the system's origin compare names.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace arc {

// The member path with "\" turned into "/".
QString normalizedMemberPath(QStringView path);

// The text after the last "/" or "\"; empty for a folder member.
QStringView bareMemberName(QStringView path);

// True when a DOS-style pattern matches the whole text ("*.*" and "*" match anything).
bool matchesWildcard(QStringView pattern, QStringView text);

// A pattern with a folder separator is matched against the whole member path,
// any other against the member's bare name, so "*.bms" finds charts in folders.
bool memberMatchesPattern(QStringView pattern, QStringView memberPath);

class MemberSelection {
public:
    // Adds "*.*", a pattern or a member path; blank texts are ignored.
    void add(QStringView selector);
    // Adds a member path that is to be extracted under outputName instead of
    // its own bare name. A name that is not a plain file name (empty, ".",
    // "..", or holding a folder separator) is not taken.
    void add(QStringView selector, QStringView outputName);
    bool isEmpty() const { return !all_ && exact_.isEmpty() && patterns_.isEmpty(); }
    // Whether a listing shows the member.
    bool matches(QStringView memberPath) const;
    // Whether an extraction writes the member met now, and under what name:
    // nothing when it is not written; an empty name for its own bare name.
    //
    // A path is matched as written first. Archives may hold two members whose
    // paths differ only in letter case, and then the one named exactly is the
    // one meant: a member that matches only without regard to case is written
    // as a stand-in until the exact one comes, which replaces it (both go
    // under the name asked for), and is passed over once the exact one is in.
    std::optional<QString> take(QStringView memberPath);

private:
    struct Chosen {
        QString outputName;
        bool takenExactly = false;
    };
    bool all_ = false;
    QHash<QString, Chosen> exact_;         // by normalised path, as written
    QHash<QString, QStringList> byFolded_; // the normalised paths by their case-folded form
    QStringList patterns_;
};

} // namespace arc
