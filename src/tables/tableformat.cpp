/*
 * Reads the published table documents into plain values without trusting their shape. JSON goes
 * through parsed, which refuses anything over kMaxDocumentBytes. member and textOf turn a missing
 * or wrongly typed value into nullptr or an empty text, so the parse functions reject only on the
 * checks they make themselves. The HTML page is not parsed as HTML: headerUrlOfPage scans for
 * "<meta" and reads the tag's pairs with attribute. naturalLess orders the levels that level_order
 * does not list.
 */
#include "tables/tableformat.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <rapidjson/document.h>

namespace tables {
namespace {

using Json = rapidjson::Value;

std::optional<rapidjson::Document> parsed(QByteArrayView bytes) {
    // The size is checked before parsing, so an oversized document is refused without any parse
    // work.
    if (bytes.size() > kMaxDocumentBytes) return std::nullopt;
    rapidjson::Document document;
    // Iterative, so that nesting costs heap in proportion to the bytes, never stack.
    document.Parse<rapidjson::kParseIterativeFlag>(bytes.data(), size_t(bytes.size()));
    if (document.HasParseError()) return std::nullopt;
    return document;
}

const Json* member(const Json& object, const char* name) {
    // Asking a non-object, such as a chart item that is a number, gives nullptr rather than
    // failing.
    if (!object.IsObject()) return nullptr;
    const auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

QString textOf(const Json* value) {
    // Numbers and other types give an empty text, not their printed form. Passing the length keeps
    // an embedded NUL from cutting the text short.
    if (!value || !value->IsString()) return {};
    return QString::fromUtf8(value->GetString(), qsizetype(value->GetStringLength()));
}

// A level as the table writes it: a text as it stands, a number in its
// shortest decimal form ("12", "12.5").
QString levelOf(const Json* value) {
    if (!value) return {};
    if (value->IsString()) return textOf(value);
    // An integer prints without a fraction, so 12 gives "12" and matches a level written as the
    // text "12".
    if (value->IsInt64()) return QString::number(value->GetInt64());
    // Other numbers print with up to 15 significant digits, so 12.5 gives "12.5". Non-finite
    // values give nothing.
    if (value->IsNumber() && std::isfinite(value->GetDouble()))
        return QString::number(value->GetDouble(), 'g', 15);
    return {};
}

// The hash in lowercase when it is one of the given length in hexadecimal.
QString hashOf(const Json* value, qsizetype digits) {
    // Spaces around the hash and uppercase are accepted. A wrong length or any non-hex character
    // gives empty, which parseData reads as no hash.
    const QString text = textOf(value).trimmed().toLower();
    if (text.size() != digits) return {};
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return {};
    return text;
}

// The value of an attribute inside one tag's text; nothing when it has none.
std::optional<QString> attribute(QStringView tag, QStringView name) {
    qsizetype at = 0;
    while (at < tag.size()) {
        // The next name=value pair.
        while (at < tag.size() && (tag[at].isSpace() || tag[at] == u'/'))
            ++at;
        // The name runs to a space, "=" or "/". Slashes were skipped like spaces just above, so a
        // closing "/" forms no name.
        const qsizetype nameStart = at;
        while (at < tag.size() && !tag[at].isSpace() && tag[at] != u'=' && tag[at] != u'/')
            ++at;
        const QStringView attributeName = tag.sliced(nameStart, at - nameStart);
        while (at < tag.size() && tag[at].isSpace())
            ++at;
        QStringView value;
        if (at < tag.size() && tag[at] == u'=') {
            ++at;
            while (at < tag.size() && tag[at].isSpace())
                ++at;
            // A quoted value may hold spaces. An unclosed quote runs to the end of the tag.
            if (at < tag.size() && (tag[at] == u'"' || tag[at] == u'\'')) {
                const QChar quote = tag[at++];
                const qsizetype end = tag.indexOf(quote, at);
                const qsizetype stop = end < 0 ? tag.size() : end;
                value = tag.sliced(at, stop - at);
                // stop + 1 steps past the closing quote. With no closing quote, it lands one past
                // the end, which ends the loop.
                at = stop + 1;
            } else {
                // An unquoted value runs to the next space, so content=a b gives "a".
                const qsizetype valueStart = at;
                while (at < tag.size() && !tag[at].isSpace())
                    ++at;
                value = tag.sliced(valueStart, at - valueStart);
            }
        }
        // Names compare without case, so NAME counts as name. The first pair so named wins, and
        // one without "=" gives an empty value.
        if (attributeName.compare(name, Qt::CaseInsensitive) == 0) return value.toString();
        if (attributeName.isEmpty() && at < tag.size()) ++at;
    }
    return std::nullopt;
}

// Levels compared as people read them: numbers by value and before texts;
// in texts, runs of digits by their value and the rest character by character.
bool naturalLess(const QString& a, const QString& b) {
    // Numbers by value, before every text.
    bool aIsNumber = false;
    bool bIsNumber = false;
    const double aValue = a.toDouble(&aIsNumber);
    const double bValue = b.toDouble(&bIsNumber);
    // Two numbers of equal value, such as "12" and "12.0", fall through to the character
    // comparison, which puts "12" first.
    if (aIsNumber && bIsNumber && aValue != bValue) return aValue < bValue;
    // A number goes before any text, so "12" precedes "12+".
    if (aIsNumber != bIsNumber) return aIsNumber;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        // Runs of digits compare by value, so "sl2" precedes "sl10". Equal runs such as "07" and
        // "7" go on with what follows.
        if (a[i].isDigit() && b[j].isDigit()) {
            const qsizetype iStart = i;
            const qsizetype jStart = j;
            while (i < a.size() && a[i].isDigit())
                ++i;
            while (j < b.size() && b[j].isDigit())
                ++j;
            const QStringView x = QStringView(a).sliced(iStart, i - iStart);
            const QStringView y = QStringView(b).sliced(jStart, j - jStart);
            // The run is read as a double, so a run too long for any integer still compares.
            const double xv = x.toDouble();
            const double yv = y.toDouble();
            if (xv != yv) return xv < yv;
            continue;
        }
        // Other characters compare by their UTF-16 code units.
        if (a[i] != b[j]) return a[i] < b[j];
        ++i;
        ++j;
    }
    // When one text is a prefix of the other, the shorter goes first: "A" before "AB".
    return a.size() - i < b.size() - j;
}

} // namespace

std::optional<QUrl> headerUrlOfPage(QByteArrayView html, const QUrl& page) {
    if (html.size() > kMaxDocumentBytes) return std::nullopt;
    const QString text = QString::fromUtf8(html);
    // Each "<meta" is found regardless of case. The tag's text runs to the next ">", and a "<meta"
    // with no ">" after it ends the search.
    for (qsizetype at = text.indexOf(u"<meta", 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(u"<meta", at + 5, Qt::CaseInsensitive)) {
        const qsizetype end = text.indexOf(u'>', at);
        if (end < 0) break;
        // The five characters of "<meta" are skipped, so attribute sees only the pairs.
        const QStringView tag = QStringView(text).sliced(at + 5, end - at - 5);
        const std::optional<QString> name = attribute(tag, u"name");
        // Only tags named bmstable count. The first such tag with a non-empty content wins.
        if (!name || name->trimmed().compare(u"bmstable", Qt::CaseInsensitive) != 0) continue;
        const std::optional<QString> content = attribute(tag, u"content");
        if (!content || content->trimmed().isEmpty()) continue;
        // A relative content such as "header.json" resolves against the page, so it names the file
        // beside the page.
        return page.resolved(QUrl(content->trimmed()));
    }
    return std::nullopt;
}

std::optional<TableHeader> parseHeader(QByteArrayView json, const QUrl& headerUrl) {
    const std::optional<rapidjson::Document> document = parsed(json);
    // Valid JSON that is no object, such as a data array given as the address, is no header.
    if (!document || !document->IsObject()) return std::nullopt;
    TableHeader header;
    header.name = textOf(member(*document, "name"));
    header.symbol = textOf(member(*document, "symbol"));
    const QString data = textOf(member(*document, "data_url")).trimmed();
    // name and data_url are required. symbol may be missing, and then labels are the bare levels.
    if (header.name.isEmpty() || data.isEmpty()) return std::nullopt;
    header.dataUrl = headerUrl.resolved(QUrl(data));
    // level_order keeps its given order, with each level once. Numbers are written as levelOf
    // writes them, so they match the charts' levels. Empty entries are dropped.
    if (const Json* order = member(*document, "level_order"); order && order->IsArray())
        for (const Json& level : order->GetArray())
            if (const QString text = levelOf(&level); !text.isEmpty() && !header.levelOrder.contains(text))
                header.levelOrder.append(text);
    return header;
}

std::optional<std::vector<TableChart>> parseData(QByteArrayView json) {
    const std::optional<rapidjson::Document> document = parsed(json);
    if (!document || !document->IsArray()) return std::nullopt;
    std::vector<TableChart> charts;
    charts.reserve(document->Size());
    for (const Json& item : document->GetArray()) {
        if (!item.IsObject()) continue;
        TableChart chart;
        chart.md5 = hashOf(member(item, "md5"), 32);
        chart.sha256 = hashOf(member(item, "sha256"), 64);
        // An entry with neither hash could match no catalogue entry, so it is left out. An entry
        // with only one hash keeps that one.
        if (chart.md5.isEmpty() && chart.sha256.isEmpty()) continue;
        // A missing or unusable level gives an empty text, which still becomes a level of its own
        // in levelsInOrder.
        chart.level = levelOf(member(item, "level"));
        chart.title = textOf(member(item, "title"));
        chart.artist = textOf(member(item, "artist"));
        chart.url = textOf(member(item, "url"));
        chart.urlDiff = textOf(member(item, "url_diff"));
        chart.comment = textOf(member(item, "comment"));
        charts.push_back(std::move(chart));
    }
    return charts;
}

QStringList levelsInOrder(const TableHeader& header, const std::vector<TableChart>& charts) {
    QStringList levels = header.levelOrder;
    // seen starts with the listed levels, so only levels first met in the charts are collected and
    // sorted, each once.
    QSet<QString> seen(levels.cbegin(), levels.cend());
    QStringList others;
    for (const TableChart& chart : charts)
        if (!seen.contains(chart.level)) {
            seen.insert(chart.level);
            others.append(chart.level);
        }
    std::sort(others.begin(), others.end(), naturalLess);
    // Listed levels keep their given order and come before all others, even ones that would sort
    // earlier.
    return levels + others;
}

} // namespace tables
