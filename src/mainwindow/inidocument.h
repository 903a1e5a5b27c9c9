#pragma once
// An INI document as the bytes of its lines. A change rewrites only the line it
// touches (or adds lines), so comments, blank lines, odd spacing and lines we do
// not understand stay exactly as the user left them. Section and key names are
// matched without regard to letter case; names and values are code page 932.
// Nothing here touches a file: clsIniFile reads and writes around it.

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

class IniDocument {
public:
    static IniDocument fromBytes(QByteArrayView bytes);
    QByteArray toBytes() const;

    // The value of the first matching key in the first matching section, blanks
    // around it and one pair of enclosing quotes removed, still as file bytes.
    std::optional<QByteArray> value(QStringView section, QStringView key) const;

    // Replaces the key's value, or adds the key at the end of the section, or
    // adds the section at the end of the document.
    void setValue(QStringView section, QStringView key, QByteArrayView value);

    bool removeKey(QStringView section, QStringView key);
    // Removes the section header and every line up to the next section.
    bool removeSection(QStringView section);

    // Every section name, in file order.
    QStringList sectionNames() const;
    // Every key of the section as "key=value", in file order.
    QStringList sectionEntries(QStringView section) const;

private:
    struct Range {
        std::size_t header; // index of the section's header line
        std::size_t end;    // one past its last line
    };

    std::optional<Range> findSection(QStringView section) const;
    std::optional<std::size_t> findKey(const Range& range, QStringView key) const;
    void insertLine(std::size_t at, QByteArray content);

    std::vector<QByteArray> lines_; // each with its own line ending, the last perhaps without
    QByteArray newline_ = QByteArrayLiteral("\r\n");
};
