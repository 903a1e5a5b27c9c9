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
    // The name given for the member path; empty when none.
    QString outputName(QStringView memberPath) const;
    bool isEmpty() const { return !all_ && paths_.isEmpty() && patterns_.isEmpty(); }
    bool matches(QStringView memberPath) const;

private:
    bool all_ = false;
    QSet<QString> paths_;                 // normalised and case-folded
    QHash<QString, QString> outputNames_; // by normalised, case-folded path
    QStringList patterns_;
};

} // namespace arc
