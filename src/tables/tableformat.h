#pragma once
// Difficulty tables as they are published: an HTML page whose
// <meta name="bmstable" content="…"> names the header JSON, relative to the
// page; the header JSON, with the table's name, its level symbol, the data's
// address (relative to the header) and an optional order of the levels; and
// the data JSON, an array of charts each named by md5 and/or sha256 with its
// level. Functions over bytes: what a download or a file holds.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <vector>

namespace tables {

// A table's documents are a few megabytes (the largest tables list some ten
// thousand charts); anything larger is no table, and is not read.
inline constexpr qint64 kMaxDocumentBytes = qint64(64) << 20;

struct TableHeader {
    QString name;
    QString symbol;
    QUrl dataUrl;           // resolved against the header's own address
    QStringList levelOrder; // as given; numbers written as the data writes them
};

struct TableChart {
    QString level;
    QString md5;    // lowercase hexadecimal; empty when the table gives none
    QString sha256; // likewise
    QString title;
    QString artist;
    QString url;     // where the chart's pack is
    QString urlDiff; // where this chart is, when it comes apart from its pack
    QString comment;
};

// The header's address named by an HTML page's bmstable meta tag, resolved
// against the page's address; nothing when the page names none.
std::optional<QUrl> headerUrlOfPage(QByteArrayView html, const QUrl& page);

// The header, when the bytes are a JSON object with a name and a data_url.
std::optional<TableHeader> parseHeader(QByteArrayView json, const QUrl& headerUrl);

// The charts, when the bytes are a JSON array; entries that are no objects,
// or name their chart by no well-formed hash, are passed over.
std::optional<std::vector<TableChart>> parseData(QByteArrayView json);

// The levels of a table in the order its tree shows them: those of
// level_order as given, then the others that charts name, in natural order
// (numbers by value, before texts in code-point order).
QStringList levelsInOrder(const TableHeader& header, const std::vector<TableChart>& charts);

} // namespace tables
