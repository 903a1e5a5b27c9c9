#include "catalogue/listfilecodec.h"

#include "support/cp932.h"
#include "support/parallelruns.h"

#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace listfile {
namespace {

// Entries are encoded and decoded on several threads from this many on;
// below it the work is smaller than handing it over.
constexpr size_t kEntriesPerRun = 16384;
// Room set aside per entry before its texts are known.
constexpr qsizetype kTypicalEntryBytes = 256;

// Appends to a buffer through a pointer: a list of a hundred thousand
// entries has two million fields, and a call into QByteArray for each would
// cost more than the encoding of the texts.
class Writer {
public:
    explicit Writer(qsizetype expected)
        : out_(std::max<qsizetype>(expected, 64), Qt::Uninitialized) {}

    template <typename T> void number(T value) {
        qToLittleEndian(value, room(sizeof value));
        pos_ += sizeof value;
    }
    void real(float value) {
        quint32 bits;
        std::memcpy(&bits, &value, sizeof bits);
        number(bits);
    }
    void real(double value) {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        number(bits);
    }
    void text(const QString& value) {
        // The text is encoded in place behind its byte count, which is
        // filled in once the text is written.
        char* at = room(2 + cp932::maxEncodedSize(value.size()));
        qsizetype size = 0;
        if (!value.isEmpty()) {
            // Entries that share one text (as a loaded catalogue's artists
            // do) share its encoding: it is copied from where it was written
            // first. The tables do not change while they are written, so the
            // same characters at the same place are the same text.
            Encoded& seen = encoded_[(quintptr(value.constData()) >> 4) & (kEncodedSlots - 1)];
            if (seen.chars == value.constData() && seen.length == value.size()) {
                size = seen.size;
                std::memcpy(at + 2, out_.constData() + seen.at, size_t(size));
            } else {
                size = cp932::encodeInto(value, at + 2, kMaxTextBytes);
                seen = {value.constData(), value.size(), pos_ + 2, size};
            }
        }
        qToLittleEndian(quint16(size), at);
        pos_ += 2 + size;
    }
    void zeros(qsizetype count) {
        std::memset(room(count), 0, size_t(count));
        pos_ += count;
    }
    void raw(QByteArrayView bytes) {
        std::memcpy(room(bytes.size()), bytes.data(), size_t(bytes.size()));
        pos_ += bytes.size();
    }

    QByteArray take() {
        out_.truncate(pos_);
        return std::move(out_);
    }

private:
    // Where the next `count` bytes go, growing the buffer when they do not fit.
    char* room(qsizetype count) {
        if (pos_ + count > out_.size()) out_.resize(std::max(out_.size() * 2, pos_ + count));
        return out_.data() + pos_;
    }

    QByteArray out_;
    qsizetype pos_ = 0;
    // Texts written lately, by where their characters are.
    static constexpr size_t kEncodedSlots = 4096;
    struct Encoded {
        const QChar* chars = nullptr;
        qsizetype length = 0;
        qsizetype at = 0; // in out_
        qsizetype size = 0;
    };
    std::vector<Encoded> encoded_ = std::vector<Encoded>(kEncodedSlots);
};

// Texts that many entries hold alike (an artist, a genre, the title of a
// song's charts) are decoded once and shared by those entries: the catalogue
// loads faster and takes less memory.
class SharedTexts {
public:
    // Only texts up to this many bytes are shared: longer ones (paths,
    // comments) seldom repeat, and hashing them would cost more than it saves.
    static constexpr qsizetype kMaxBytes = 128;
    // The table stops growing at this many texts, so that a file whose texts
    // are all different costs no more than this.
    static constexpr qsizetype kMaxTexts = 65536;

    QString decode(QByteArrayView bytes) {
        if (bytes.size() > kMaxBytes) return cp932::decodeLossless(bytes);
        const auto found = texts_.constFind(bytes);
        if (found != texts_.cend()) return *found;
        QString text = cp932::decodeLossless(bytes);
        if (texts_.size() < kMaxTexts) texts_.insert(bytes, text);
        return text;
    }

private:
    // Keyed by the bytes in the data being read, which outlive the table.
    QHash<QByteArrayView, QString> texts_;
};

class Reader {
public:
    explicit Reader(QByteArrayView bytes, qsizetype offset)
        : bytes_(bytes)
        , pos_(offset) {}

    qsizetype remaining() const { return bytes_.size() - pos_; }
    bool atEnd() const { return pos_ == bytes_.size(); }

    template <typename T> bool number(T& value) {
        if (remaining() < qsizetype(sizeof(T))) return false;
        value = qFromLittleEndian<T>(bytes_.data() + pos_);
        pos_ += sizeof(T);
        return true;
    }
    bool real(float& value) {
        quint32 bits;
        if (!number(bits)) return false;
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    bool real(double& value) {
        quint64 bits;
        if (!number(bits)) return false;
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    bool text(QString& value) {
        quint16 length;
        if (!number(length) || remaining() < length) return false;
        value = length == 0 ? QString() : cp932::decodeLossless(bytes_.sliced(pos_, length));
        pos_ += length;
        return true;
    }
    // A text that other records may hold alike.
    bool sharedText(QString& value) {
        quint16 length;
        if (!number(length) || remaining() < length) return false;
        value = length == 0 ? QString() : shared_.decode(bytes_.sliced(pos_, length));
        pos_ += length;
        return true;
    }
    bool skip(qsizetype count) {
        if (remaining() < count) return false;
        pos_ += count;
        return true;
    }
    bool skipText() {
        quint16 length;
        return number(length) && skip(length);
    }
    qsizetype position() const { return pos_; }

private:
    QByteArrayView bytes_;
    qsizetype pos_;
    SharedTexts shared_;
};

void writeDir(Writer& w, const DirData& dir) {
    w.text(dir.Name);
    w.number(dir.Parent);
}

bool readDir(Reader& r, DirData& dir) {
    return r.text(dir.Name) && r.number(dir.Parent);
}

void writeEntry(Writer& w, const BMSData& e) {
    w.number(e.SourceIndex);
    w.number(e.DirID);
    w.text(e.Title);
    w.text(e.Artist);
    w.text(e.Genre);
    w.real(e.BPM);
    w.number(e.Player);
    w.number(e.PlayLevel);
    w.number(e.Rank);
    w.text(e.Midi);
    w.number(e.RandomFlag);
    w.number(e.Line7Flag);
    w.number(e.WavCount);
    w.number(e.BmpCount);
    w.number(e.VolWav);
    w.number(e.Total);
    w.number(e.Length);
    w.number(e.KeySlotCount);
    w.zeros(4); // the two reserved words
    w.text(e.StageBmp);
    w.text(e.FileName);
    w.real(e.FileDate);
}

bool readEntry(Reader& r, BMSData& e) {
    // The reserved words carry nothing; they are read past and stay 0, as
    // they are written.
    return r.number(e.SourceIndex) && r.number(e.DirID) && r.sharedText(e.Title) && r.sharedText(e.Artist) &&
           r.sharedText(e.Genre) && r.real(e.BPM) && r.number(e.Player) && r.number(e.PlayLevel) &&
           r.number(e.Rank) && r.sharedText(e.Midi) && r.number(e.RandomFlag) && r.number(e.Line7Flag) &&
           r.number(e.WavCount) && r.number(e.BmpCount) && r.number(e.VolWav) && r.number(e.Total) &&
           r.number(e.Length) && r.number(e.KeySlotCount) && r.skip(4) && r.sharedText(e.StageBmp) &&
           r.text(e.FileName) && r.real(e.FileDate);
}

// Steps over one entry record; false when it is not there whole. The fixed
// fields and the six texts in their order, as readEntry reads them.
bool skipEntry(Reader& r) {
    return r.skip(8) && r.skipText() && r.skipText() && r.skipText() && r.skip(7) && r.skipText() &&
           r.skip(19) && r.skipText() && r.skipText() && r.skip(8);
}

// Reads count entry records after the blank slot 0 that is in the file too,
// as far as they are there whole. Where each record starts is found first,
// which only reads the texts' lengths; then the records are decoded in runs,
// one per core when they are many, each straight into its slots of the table.
bool readEntries(QByteArrayView bytes, Reader& r, qint32 count, std::vector<BMSData>& table) {
    table.clear();
    table.emplace_back();
    if (!skipEntry(r)) return false;
    std::vector<qsizetype> starts;
    starts.reserve(size_t(std::min<qint64>(count, r.remaining() / kMinEntryRecord)));
    bool whole = true;
    for (qint32 i = 1; i <= count; ++i) {
        const qsizetype start = r.position();
        if (!skipEntry(r)) {
            whole = false;
            break;
        }
        starts.push_back(start);
    }
    table.resize(starts.size() + 1);
    parallelruns::forEachRun(starts.size(), kEntriesPerRun, [&](size_t, size_t first, size_t end) {
        if (first == end) return;
        Reader run(bytes, starts[first]);
        for (size_t i = first; i < end; ++i)
            readEntry(run, table[i + 1]);
    });
    return whole;
}

// Reads count records after the blank slot 0 that is in the file too; stops at
// the first record that is not there whole. Room is reserved only for as many
// records as the remaining bytes could hold, so a forged count costs nothing.
template <typename Record, typename ReadFn>
bool readTable(Reader& r, qint32 count, qsizetype minRecord, std::vector<Record>& table, ReadFn read) {
    table.clear();
    table.emplace_back();
    Record blank;
    if (!read(r, blank)) return false;
    table.reserve(size_t(std::min<qint64>(count, r.remaining() / minRecord)) + 1);
    for (qint32 i = 1; i <= count; ++i) {
        // Read in place; a record that is not there whole is not kept.
        if (!read(r, table.emplace_back())) {
            table.pop_back();
            return false;
        }
    }
    return true;
}

} // namespace

QByteArray headerBytes() {
    return QByteArray(kHeaderText).leftJustified(kHeaderSize, ' ');
}

QByteArray normalizedHeader(QByteArrayView bytes) {
    QByteArray header = bytes.first(std::min(bytes.size(), kHeaderSize)).toByteArray();
    header.replace('\0', QByteArrayView());
    qsizetype begin = 0;
    qsizetype end = header.size();
    while (begin < end && header[begin] == ' ')
        ++begin;
    while (end > begin && header[end - 1] == ' ')
        --end;
    return header.sliced(begin, end - begin);
}

bool headerMatches(QByteArrayView bytes) {
    return normalizedHeader(bytes) == kHeaderText;
}

QByteArray toBytes(const CatalogueTables& tables) {
    // Room for the fixed parts and typical texts, so the buffer grows seldom.
    const size_t entries = tables.entries.empty() ? 0 : tables.entries.size() - 1;
    const qsizetype expected = kTablesOffset + (qsizetype(tables.dirCount()) + 1) * 32 +
                               (qsizetype(entries) + 1) * kTypicalEntryBytes;
    Writer w(expected);
    w.raw(headerBytes());
    const QByteArray info = tables.listInfo.left(CatalogueTables::kListInfoSize);
    w.raw(info);
    w.zeros(CatalogueTables::kListInfoSize - info.size());
    w.number(tables.dirCount());
    w.number(tables.entryCount());
    writeDir(w, DirData{});
    for (size_t i = 1; i < tables.dirs.size(); ++i)
        writeDir(w, tables.dirs[i]);
    writeEntry(w, BMSData{});
    // The entries are encoded in runs, one per core when they are many: the
    // first straight into the file's buffer, each other one into a buffer of
    // its own that follows it.
    std::vector<QByteArray> later(parallelruns::runCount(entries, kEntriesPerRun));
    parallelruns::forEachRun(entries, kEntriesPerRun, [&](size_t run, size_t first, size_t end) {
        std::optional<Writer> own;
        if (run > 0) own.emplace(qsizetype(end - first) * kTypicalEntryBytes);
        Writer& to = own ? *own : w;
        for (size_t i = first; i < end; ++i)
            writeEntry(to, tables.entries[i + 1]);
        if (own) later[run] = own->take();
    });
    for (size_t run = 1; run < later.size(); ++run)
        w.raw(later[run]);
    return w.take();
}

Decoded fromBytes(QByteArrayView bytes) {
    Decoded result;
    result.tables.dirs.emplace_back();
    result.tables.entries.emplace_back();
    if (bytes.size() < kCountsOffset) return result;
    result.tables.listInfo = bytes.sliced(kListInfoOffset, CatalogueTables::kListInfoSize).toByteArray();
    if (bytes.size() < kTablesOffset) return result;

    Reader r(bytes, kCountsOffset);
    qint32 dirCount = 0;
    qint32 entryCount = 0;
    r.number(dirCount);
    r.number(entryCount);
    if (dirCount < 0 || dirCount > kMaxFolders) return result;
    // The entries come last, so whatever their count says, each entry that is
    // there whole can be read: a negative count keeps them as a count larger
    // than the file does, and the file is damaged either way.
    const bool forgedCount = entryCount < 0;
    if (forgedCount) entryCount = std::numeric_limits<qint32>::max();

    if (!readTable(r, dirCount, kMinDirRecord, result.tables.dirs, readDir)) return result;
    if (!readEntries(bytes, r, entryCount, result.tables.entries)) return result;
    result.complete = !forgedCount && r.atEnd();
    return result;
}

} // namespace listfile
