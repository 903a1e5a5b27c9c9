/*
 * Converts catalogue tables to and from a tab-separated UTF-8 text and back. toText writes a magic
 * line, an info line holding the reserved area in hexadecimal only when it is not all zero, then
 * the folder lines and the entry lines. fromText reads them back in the same order and checks that
 * folders and entries are numbered 1, 2, 3 in turn, that folders come before entries, and that
 * info comes once, first. Text fields and reals are written so that reading them gives back the
 * same characters and the same bits. FieldReader walks one line's fields in order and leaves the
 * message for the first bad field in the caller's error string.
 */
#include "textcatalogue.h"

#include "catalogue/listfilecodec.h"
#include "support/chartidentity.h"
#include "support/cp932.h"

#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace textcatalogue {
namespace {

// Skipped before the magic line when reading; toText never writes it.
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
// An entry line: the word "entry", its index and the 22 fields of the record;
// in form 2 the md5 and the sha256 after them.
constexpr qsizetype kEntryFieldsForm1 = 24;
// Form 2 adds the md5 and sha256 fields after FileDate, so it has two fields more than form 1.
constexpr qsizetype kEntryFieldsForm2 = 26;
// The word folder, the folder's number, Parent and Name.
constexpr qsizetype kFolderFields = 4;

// The characters written as a backslash and a letter, and that letter.
struct Escape {
    char16_t character;
    char16_t letter;
};
// Writing and reading share this table, so each letter maps back to the character it came from.
// Other control characters and DEL are written as \xHH instead.
constexpr Escape kEscapes[] = {{u'\\', u'\\'}, {u'\t', u't'}, {u'\n', u'n'}, {u'\r', u'r'}};

// ---- writing ----

void appendHexEscape(QString& out, unsigned value) {
    // Always two upper-case digits: 9 becomes "\x09" and 0xA5 becomes "\xA5".
    out += QLatin1String("\\x") + QString::number(value, 16).rightJustified(2, u'0').toUpper();
}

// The position may lie one past the end, as the look-ahead from appendEscaped does, and is then
// simply false.
bool isLoneFormMark(const QString& text, qsizetype i) {
    return i < text.size() && cp932::isLoneSurrogate(text, i) && cp932::isFormMark(text[i].unicode());
}

// The inverse of FieldReader::text: every character read back from the output equals the one
// written.
void appendEscaped(QString& out, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // A character followed by a form mark is cp932-encoded together with that mark, and each
        // resulting byte is written as \xHH.
        if (isLoneFormMark(text, i + 1)) {
            // A character kept in another of its byte forms goes as those
            // bytes, which the list file reads back as the same character in
            // the same form.
            for (char byte : cp932::encode(QStringView(text).sliced(i, 2)))
                appendHexEscape(out, static_cast<unsigned char>(byte));
            // The form mark has been written with its character, so it is stepped over.
            ++i;
            continue;
        }
        // A lone surrogate that stands for a byte carries that byte in its low 8 bits.
        if (cp932::isLoneSurrogate(text, i) && cp932::isEscapedByte(u)) {
            appendHexEscape(out, u & 0xFF);
            continue;
        }
        // A form mark with no character before it is dropped, since it stands for nothing.
        if (isLoneFormMark(text, i)) continue; // after nothing it stands for, as in the list file
        const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                         [u](const Escape& e) { return e.character == u; });
        if (escape != std::end(kEscapes)) {
            out += u'\\';
            out += escape->letter;
        } else if (u < 0x20 || u == 0x7F) {
            appendHexEscape(out, u);
        } else {
            // Everything else, including non-ASCII text, goes as it is; the whole text is turned
            // into UTF-8 at the end.
            out += text[i];
        }
    }
}

// Finite values as the shortest decimal that reads back to the same bits
// (145.5, -0, 1e-45); infinities and NaNs, whose payload a decimal cannot
// carry, as "0x" and their bits in hexadecimal.
template <typename Float, typename Bits> QString realText(Float value) {
    // The memcpy reads the value's bits without conversion. They are padded to 8 hex digits for a
    // float and 16 for a double, the exact lengths FieldReader::real requires.
    if (!std::isfinite(value)) {
        Bits bits;
        std::memcpy(&bits, &value, sizeof bits);
        return QStringLiteral("0x") + QString::number(bits, 16).rightJustified(int(sizeof bits * 2), u'0');
    }
    char buffer[64];
    // std::to_chars with no format or precision gives the shortest form that reads back exactly,
    // and 64 characters leave room for any float or double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// Builds one line: the constructor writes the kind word, each call adds a tab and one field, and
// the destructor ends the line. It is used as a temporary, so each line ends at the end of its
// statement.
class LineWriter {
public:
    explicit LineWriter(QString& out, QLatin1String kind)
        : out_(out) {
        out_ += kind;
    }
    ~LineWriter() { out_ += u'\n'; }

    LineWriter& number(qint64 value) {
        out_ += u'\t';
        out_ += QString::number(value);
        return *this;
    }
    LineWriter& text(const QString& value) {
        out_ += u'\t';
        appendEscaped(out_, value);
        return *this;
    }
    LineWriter& raw(const QString& value) {
        out_ += u'\t';
        out_ += value;
        return *this;
    }

private:
    QString& out_;
};

// ---- reading ----

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// Each call consumes the next field. next() does not check bounds, so the field count must be
// checked before the first read; readNumber does this.
class FieldReader {
public:
    FieldReader(const QList<QStringView>& fields, QString& error)
        : fields_(fields)
        , error_(error) {}

    template <typename Int> bool integer(Int& value, const char* name) {
        // Parsing goes through qint64 and is then range-checked for Int. For qint16, "40000" fails
        // with "from -32768 to 32767". An empty field, a '+', spaces or trailing characters all
        // fail.
        const QByteArray text = next().toLatin1();
        qint64 parsed = 0;
        const auto result = std::from_chars(text.constData(), text.constData() + text.size(), parsed);
        if (text.isEmpty() || result.ec != std::errc() || result.ptr != text.constData() + text.size() ||
            parsed < std::numeric_limits<Int>::min() || parsed > std::numeric_limits<Int>::max())
            return fail(name, QStringLiteral("a whole number from %1 to %2")
                                  .arg(qint64(std::numeric_limits<Int>::min()))
                                  .arg(qint64(std::numeric_limits<Int>::max())));
        value = Int(parsed);
        return true;
    }

    template <typename Float, typename Bits> bool real(Float& value, const char* name) {
        const QByteArray text = next().toLatin1();
        // The hexadecimal form must be exactly "0x" and 8 or 16 digits. Any other text starting
        // with "0x" falls through to from_chars, which stops at the x and so fails.
        if (text.startsWith("0x") && text.size() == 2 + qsizetype(sizeof(Bits)) * 2) {
            bool ok = false;
            const Bits bits = Bits(text.mid(2).toULongLong(&ok, 16));
            if (ok) {
                std::memcpy(&value, &bits, sizeof value);
                return true;
            }
        } else {
            const auto result = std::from_chars(text.constData(), text.constData() + text.size(), value);
            if (!text.isEmpty() && result.ec == std::errc() && result.ptr == text.constData() + text.size())
                return true;
        }
        return fail(
            name, QStringLiteral("a decimal number, or 0x and %1 hexadecimal digits").arg(sizeof(Bits) * 2));
    }

    // The field is rebuilt character by character; a backslash must be followed by one of the
    // letters in kEscapes or by x and two hex digits.
    bool text(QString& value, const char* name) {
        const QStringView field = next();
        value.clear();
        value.reserve(field.size());
        for (qsizetype i = 0; i < field.size(); ++i) {
            if (field[i] != u'\\') {
                value += field[i];
                continue;
            }
            if (++i >= field.size()) return failText(name, "ends in a lone backslash");
            const char16_t letter = field[i].unicode();
            const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                             [letter](const Escape& e) { return e.letter == letter; });
            if (escape != std::end(kEscapes)) {
                value += escape->character;
                continue;
            }
            if (letter != u'x')
                return failText(name, "has an unknown escape (use \\\\, \\t, \\n, \\r or \\xHH)");
            // Both digits must lie inside the field; "\x4" at the end of a field fails.
            const int high = i + 2 < field.size() ? hexDigit(field[i + 1]) : -1;
            const int low = i + 2 < field.size() ? hexDigit(field[i + 2]) : -1;
            if (high < 0 || low < 0) return failText(name, "has \\x without two hexadecimal digits");
            // Below 0x80 a character; from 0x80 on a byte of the list file's
            // text that is no character.
            const int code = high * 16 + low;
            // \x41 gives 'A'; \xA5 gives the character cp932 uses to stand for byte 0xA5.
            value += code < 0x80 ? QChar(char16_t(code))
                                 : QChar(cp932::escapedByte(static_cast<unsigned char>(code)));
            i += 2;
        }
        return true;
    }

    // The md5 and the sha256 in hexadecimal, of either letter case, or both
    // empty for a chart whose digests are not known.
    bool digests(ChartIdentity& identity) {
        // Both fields are consumed before any check, and the identity is cleared, so on failure
        // Known stays false.
        const QStringView md5 = next();
        const QStringView sha256 = next();
        identity = ChartIdentity{};
        if (md5.isEmpty() && sha256.isEmpty()) return true;
        const std::optional<Md5Digest> md5Digest = chartidentity::md5FromHex(md5);
        const std::optional<Sha256Digest> sha256Digest = chartidentity::sha256FromHex(sha256);
        if (!md5Digest || !sha256Digest) {
            error_ = QStringLiteral(
                "the fields md5 and sha256 must be 32 and 64 hexadecimal digits, or both empty");
            return false;
        }
        identity.Md5 = *md5Digest;
        identity.Sha256 = *sha256Digest;
        identity.Known = true;
        return true;
    }

    bool reserved(std::array<qint16, 2>& words) {
        // Always zero in a list file: anything else could not be kept.
        if (next() != QLatin1String("0,0")) {
            error_ = QStringLiteral("the field Reserved must be 0,0");
            return false;
        }
        words = {};
        return true;
    }

private:
    QStringView next() { return fields_[index_++]; }

    bool fail(const char* name, const QString& expected) {
        error_ = QStringLiteral("the field %1 must be %2").arg(QLatin1String(name), expected);
        return false;
    }
    bool failText(const char* name, const char* what) {
        error_ = QStringLiteral("the text %1 %2").arg(QLatin1String(name), QLatin1String(what));
        return false;
    }

    const QList<QStringView>& fields_;
    QString& error_;
    // Starts at 1 because fields_[0] is the kind word.
    qsizetype index_ = 1; // the kind word is not a field
};

bool readInfo(const QList<QStringView>& fields, QByteArray& info, QString& error) {
    // Anything but exactly two fields leaves hex empty, which fails the size check below.
    const QByteArray hex = fields.size() == 2 ? fields[1].toLatin1() : QByteArray();
    const QByteArray bytes = QByteArray::fromHex(hex);
    // QByteArray::fromHex skips characters that are not hex digits, so re-encoding and comparing
    // with the lower-cased input is what rejects them.
    if (hex.size() != CatalogueTables::kListInfoSize * 2 || bytes.size() != CatalogueTables::kListInfoSize ||
        bytes.toHex() != hex.toLower()) {
        error = QStringLiteral("an info line holds the word info and %1 hexadecimal digits")
                    .arg(CatalogueTables::kListInfoSize * 2);
        return false;
    }
    info = bytes;
    return true;
}

// The start of a folder or entry line: its number of fields, and its own
// number, which must follow the last one of its kind.
bool readNumber(const QList<QStringView>& fields, qsizetype expectedFields, const char* kind, qint32 expected,
                FieldReader& r, QString& error) {
    // The count is checked first, so the reader's later next() calls stay inside the field list.
    if (fields.size() != expectedFields) {
        error = QStringLiteral("a %1 line has %2 fields separated by tabs, not %3")
                    .arg(QLatin1String(kind))
                    .arg(expectedFields)
                    .arg(fields.size());
        return false;
    }
    qint32 number = 0;
    if (!r.integer(number, "number")) return false;
    if (number != expected) {
        error = QStringLiteral("%1 %2 comes where %1 %3 was expected (they are numbered 1, 2, 3... in order)")
                    .arg(QLatin1String(kind))
                    .arg(number)
                    .arg(expected);
        return false;
    }
    return true;
}

bool readFolder(const QList<QStringView>& fields, CatalogueTables& tables, QString& error) {
    FieldReader r(fields, error);
    // The folder's number must be one more than the folders read so far.
    if (!readNumber(fields, kFolderFields, "folder", tables.dirCount() + 1, r, error)) return false;
    if (tables.dirCount() >= listfile::kMaxFolders) {
        error = QStringLiteral("a catalogue holds at most %1 folders").arg(listfile::kMaxFolders);
        return false;
    }
    DirData dir;
    if (!r.integer(dir.Parent, "Parent") || !r.text(dir.Name, "Name")) return false;
    // An empty slot goes in front of the first folder, so folder 1 sits at index 1, where toText
    // looks for it.
    if (tables.dirs.empty()) tables.dirs.emplace_back();
    tables.dirs.push_back(std::move(dir));
    return true;
}

bool readEntry(const QList<QStringView>& fields, int form, CatalogueTables& tables, QString& error) {
    FieldReader r(fields, error);
    // The field count, and so the form, decides whether digests are read.
    const qsizetype entryFields = form == 1 ? kEntryFieldsForm1 : kEntryFieldsForm2;
    if (!readNumber(fields, entryFields, "entry", tables.entryCount() + 1, r, error)) return false;
    BMSData e;
    // The && chain stops at the first bad field, whose message stays in error. In form 1 digests()
    // is never called, and Identity keeps its default.
    const bool ok =
        r.integer(e.SourceIndex, "SourceIndex") && r.integer(e.DirID, "DirID") && r.text(e.Title, "Title") &&
        r.text(e.Artist, "Artist") && r.text(e.Genre, "Genre") && r.real<float, quint32>(e.BPM, "BPM") &&
        r.integer(e.Player, "Player") && r.integer(e.PlayLevel, "PlayLevel") && r.integer(e.Rank, "Rank") &&
        r.text(e.Midi, "Midi") && r.integer(e.RandomFlag, "RandomFlag") &&
        r.integer(e.Line7Flag, "Line7Flag") && r.integer(e.WavCount, "WavCount") &&
        r.integer(e.BmpCount, "BmpCount") && r.integer(e.VolWav, "VolWav") && r.integer(e.Total, "Total") &&
        r.integer(e.Length, "Length") && r.integer(e.KeySlotCount, "KeySlotCount") &&
        r.reserved(e.Reserved) && r.text(e.StageBmp, "StageBmp") && r.text(e.FileName, "FileName") &&
        r.real<double, quint64>(e.FileDate, "FileDate") && (form == 1 || r.digests(e.Identity));
    if (!ok) return false;
    // Same placeholder slot as for folders, so entry n lands at index n.
    if (tables.entries.empty()) tables.entries.emplace_back();
    tables.entries.push_back(std::move(e));
    return true;
}

} // namespace

bool looksLikeText(QByteArrayView bytes) {
    if (bytes.startsWith(kUtf8Bom)) bytes = bytes.sliced(3);
    for (const QByteArrayView magic : {QByteArrayView(kMagicLine), QByteArrayView(kMagicLineForm1)}) {
        // The magic must be followed by a line end or the end of the data, so a first line that
        // only begins with it is not taken.
        if (bytes.startsWith(magic) &&
            (bytes.size() == magic.size() || bytes[magic.size()] == '\n' || bytes[magic.size()] == '\r'))
            return true;
    }
    return false;
}

QByteArray toText(const CatalogueTables& tables) {
    QString out;
    // A rough guess of 160 characters per entry line, so the string rarely has to grow.
    out.reserve(64 + qsizetype(tables.entryCount()) * 160);
    out += QLatin1String(kMagicLine);
    out += u'\n';
    // The reserved area is nearly always empty; a line for it only when it is not.
    if (tables.listInfo.count('\0') != tables.listInfo.size())
        LineWriter(out, QLatin1String("info")).raw(QString::fromLatin1(tables.listInfo.toHex()));
    // Folders are written from 1 upward, in the order readFolder expects their numbers.
    for (qint32 id = 1; id <= tables.dirCount(); ++id) {
        const DirData& dir = tables.dirs[size_t(id)];
        LineWriter(out, QLatin1String("folder")).number(id).number(dir.Parent).text(dir.Name);
    }
    for (qint32 index = 1; index <= tables.entryCount(); ++index) {
        const BMSData& e = tables.entries[size_t(index)];
        // The field order here must match the order of the reads in readEntry.
        LineWriter(out, QLatin1String("entry"))
            .number(index)
            .number(e.SourceIndex)
            .number(e.DirID)
            .text(e.Title)
            .text(e.Artist)
            .text(e.Genre)
            .raw(realText<float, quint32>(e.BPM))
            .number(e.Player)
            .number(e.PlayLevel)
            .number(e.Rank)
            .text(e.Midi)
            .number(e.RandomFlag)
            .number(e.Line7Flag)
            .number(e.WavCount)
            .number(e.BmpCount)
            .number(e.VolWav)
            .number(e.Total)
            .number(e.Length)
            .number(e.KeySlotCount)
            .raw(QStringLiteral("%1,%2").arg(e.Reserved[0]).arg(e.Reserved[1]))
            .text(e.StageBmp)
            .text(e.FileName)
            .raw(realText<double, quint64>(e.FileDate))
            .raw(e.Identity.Known ? chartidentity::hex(e.Identity.Md5) : QString())
            .raw(e.Identity.Known ? chartidentity::hex(e.Identity.Sha256) : QString());
    }
    return out.toUtf8();
}

bool fromText(QByteArrayView bytes, CatalogueTables& tables, QString& error) {
    // Cleared first; after a failure the tables hold whatever was read before the bad line.
    tables = CatalogueTables{};
    if (bytes.startsWith(kUtf8Bom)) bytes = bytes.sliced(3);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    // Strict decoding: one invalid byte anywhere rejects the whole text.
    if (decoder.hasError()) {
        error = QStringLiteral("the text is not UTF-8");
        return false;
    }
    // The text is split on '\n' and a trailing '\r' is removed from each line, so CRLF files read
    // too. The empty piece after a final newline is skipped as a blank line.
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    bool seenInfo = false;
    // Form 2 unless the first line names form 1.
    int form = 2;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QStringView line = lines[n];
        if (line.endsWith(u'\r')) line.chop(1);
        QString lineError;
        auto failAt = [&](const QString& what) {
            error = QStringLiteral("line %1: %2").arg(n + 1).arg(what);
            return false;
        };
        // The first line must be one of the two magic lines exactly, after the BOM and any '\r'
        // are removed.
        if (n == 0) {
            if (line == QLatin1String(kMagicLineForm1))
                form = 1;
            else if (line != QLatin1String(kMagicLine))
                return failAt(QStringLiteral(
                    "a text catalogue begins with the line \"vesk-catalogue<TAB>2\" (or <TAB>1)"));
            continue;
        }
        // Blank lines and lines that begin with "#" are for people.
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        // A non-empty line splits into at least one field, so fields[0] always exists.
        const QList<QStringView> fields = line.split(u'\t');
        const QStringView kind = fields[0];
        bool ok = false;
        if (kind == QLatin1String("folder")) {
            // A folder line after any entry line is refused.
            if (tables.entryCount() > 0)
                return failAt(QStringLiteral("folder lines come before the entry lines"));
            ok = readFolder(fields, tables, lineError);
        } else if (kind == QLatin1String("entry")) {
            ok = readEntry(fields, form, tables, lineError);
        } else if (kind == QLatin1String("info")) {
            // Refused if it comes twice or after any folder or entry.
            if (seenInfo || tables.dirCount() > 0 || tables.entryCount() > 0)
                return failAt(QStringLiteral("the info line comes once, before folders and entries"));
            seenInfo = true;
            ok = readInfo(fields, tables.listInfo, lineError);
        } else {
            // ok stays false, so this message becomes the line's error.
            lineError = QStringLiteral("a line begins with folder, entry, info or #, not \"%1\"").arg(kind);
        }
        if (!ok) return failAt(lineError);
    }
    return true;
}

} // namespace textcatalogue
