/*
 * Turns the catalogue's chart identities into the bytes of the companion file and back again.
 * toBytes writes a header (magic, layout, record count) and then one little-endian record for each
 * entry that has something to keep. apply first checks the whole file through forEachRecord and
 * only then clears any identity. Each record goes to the entry at its own index when name and file
 * date agree; only when some record fails that are the leftovers matched by name and date through
 * a hash. Records are read in place through Reader, whose calls never read past the bytes.
 */
#include "catalogue/identityfilecodec.h"

#include <QHash>
#include <QtEndian>
#include <cstring>
#include <functional>

namespace identityfile {
namespace {

// Any bit outside these two makes readRecord reject the record.
enum Flag : quint16 { kKnown = 1, kGone = 2 };
constexpr quint16 kAllFlags = kKnown | kGone;
// The bytes a Known record carries beyond kMinRecord; toBytes uses this only to estimate its size.
constexpr qsizetype kDigestBytes = qsizetype(sizeof(Md5Digest) + sizeof(Sha256Digest));

quint64 bitsOf(double value) {
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double valueOf(quint64 bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// An entry gets a record only when it has something to keep; because of the bit test, any archive
// date other than +0.0 counts.
bool worthRecord(const BMSData& entry) {
    const ChartIdentity& id = entry.Identity;
    return id.Known || id.FileGone || bitsOf(id.ArchiveDate) != 0;
}

template <typename T> void put(QByteArray& out, T value) {
    char bytes[sizeof value];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof bytes);
}

// A name longer than kMaxNameUnits is cut to that many units; the unit count goes first as a
// quint16.
void putName(QByteArray& out, const QString& name) {
    const qsizetype units = std::min(name.size(), kMaxNameUnits);
    put(out, quint16(units));
    // On a little-endian host the string's units already have the file's byte order, so one append
    // copies them.
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        out.append(reinterpret_cast<const char*>(name.utf16()), units * 2);
    } else {
        for (qsizetype i = 0; i < units; ++i)
            put(out, quint16(name[i].unicode()));
    }
}

// One record, read in place: the name stays in the file's bytes.
struct Record {
    qint32 index = 0;
    quint64 fileDateBits = 0;
    ChartIdentity identity;
    // Points into the bytes handed to forEachRecord, so it is valid only while those bytes live.
    const char* name = nullptr; // little-endian UTF-16 units
    qsizetype nameUnits = 0;

    QString nameText() const {
        QString text(nameUnits, Qt::Uninitialized);
        for (qsizetype i = 0; i < nameUnits; ++i)
            text[i] = QChar(qFromLittleEndian<quint16>(name + 2 * i));
        return text;
    }
    // The sizes are checked first, so memcmp reads nameUnits units from both sides and no more.
    bool names(const QString& fileName) const {
        if (fileName.size() != nameUnits) return false;
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
            return std::memcmp(fileName.utf16(), name, size_t(nameUnits) * 2) == 0;
        return nameText() == fileName;
    }
    // The index alone is not trusted: the file date must be bit-identical and the name equal.
    bool isFor(const BMSData& entry) const {
        return bitsOf(entry.FileDate) == fileDateBits && names(entry.FileName);
    }
};

class Reader {
public:
    // A cursor over the bytes; a call that finds too few bytes returns failure and leaves pos_
    // where it was.
    explicit Reader(QByteArrayView bytes)
        : bytes_(bytes) {}

    qsizetype remaining() const { return bytes_.size() - pos_; }
    template <typename T> bool number(T& value) {
        if (remaining() < qsizetype(sizeof(T))) return false;
        value = qFromLittleEndian<T>(bytes_.data() + pos_);
        pos_ += sizeof(T);
        return true;
    }
    template <size_t N> bool digest(std::array<quint8, N>& out) {
        if (remaining() < qsizetype(N)) return false;
        std::memcpy(out.data(), bytes_.data() + pos_, N);
        pos_ += N;
        return true;
    }
    const char* take(qsizetype count) {
        if (remaining() < count) return nullptr;
        const char* at = bytes_.data() + pos_;
        pos_ += count;
        return at;
    }

private:
    QByteArrayView bytes_;
    qsizetype pos_ = 0;
};

// Field order: index u32, file date u64, archive date u64, flags u16, then MD5 and SHA-256 only
// when Known, then a u16 unit count and the name's units. Returns false on short or malformed
// input.
bool readRecord(Reader& in, Record& record) {
    quint32 index = 0;
    quint64 archiveDate = 0;
    quint16 flags = 0;
    quint16 units = 0;
    if (!in.number(index) || !in.number(record.fileDateBits) || !in.number(archiveDate) || !in.number(flags))
        return false;
    // Index 0 is never written by toBytes, and a value above the qint32 maximum would not fit
    // record.index.
    if (index < 1 || index > quint32(std::numeric_limits<qint32>::max()) || (flags & ~kAllFlags) != 0)
        return false;
    record.index = qint32(index);
    // The caller reuses one Record, so it is reset here; otherwise a record without Known would
    // keep the digests of the one before.
    record.identity = ChartIdentity{};
    record.identity.ArchiveDate = valueOf(archiveDate);
    record.identity.Known = (flags & kKnown) != 0;
    record.identity.FileGone = (flags & kGone) != 0;
    if (record.identity.Known && !(in.digest(record.identity.Md5) && in.digest(record.identity.Sha256)))
        return false;
    if (!in.number(units)) return false;
    record.nameUnits = units;
    record.name = in.take(qsizetype(units) * 2);
    return record.name != nullptr;
}

// Calls fn with every record in order; false when the bytes are not a whole
// companion file (fn may have been called for the records before the fault).
bool forEachRecord(QByteArrayView bytes, const std::function<void(const Record&)>& fn) {
    Reader in(bytes);
    quint32 layout = 0;
    quint32 count = 0;
    // The magic is compared without its terminating zero; take only moves the cursor past it.
    if (!bytes.startsWith(QByteArrayView(kMagic, sizeof kMagic - 1)) || !in.take(sizeof kMagic - 1) ||
        !in.number(layout) || !in.number(count) || layout != kLayout)
        return false;
    // Every record needs at least kMinRecord bytes, so a count that the remaining bytes cannot
    // hold is refused before the loop starts.
    if (qint64(count) > in.remaining() / kMinRecord) return false;
    Record record;
    for (quint32 n = 0; n < count; ++n) {
        if (!readRecord(in, record)) return false;
        fn(record);
    }
    // Bytes left after the last counted record mean the file is not whole.
    return in.remaining() == 0;
}

// A name and date: the key by which an entry finds its record.
struct Key {
    QString name;
    quint64 dateBits;
    friend bool operator==(const Key&, const Key&) = default;
};
size_t qHash(const Key& key, size_t seed = 0) {
    return qHashMulti(seed, key.name, key.dateBits);
}

// The values the records give one key, unless they disagree.
struct Candidate {
    std::vector<size_t> entries; // the entries of that key still without values
    std::optional<ChartIdentity> identity;
    // Set when two records for the key carry different identities; none of that key's entries then
    // gets one.
    bool conflicting = false;
};

} // namespace

QString pathFor(const QString& listFile) {
    return listFile + QStringLiteral(".ids");
}

bool anyValues(const CatalogueTables& tables) {
    for (size_t i = 1; i < tables.entries.size(); ++i)
        if (worthRecord(tables.entries[i])) return true;
    return false;
}

QByteArray toBytes(const CatalogueTables& tables) {
    QByteArray out;
    // A reserve only, guessing that every entry is Known with a name of about 160 bytes; out still
    // grows past it if needed.
    out.reserve(kHeaderSize + qsizetype(tables.entryCount()) * (kMinRecord + kDigestBytes + 160));
    out.append(kMagic, sizeof kMagic - 1);
    put(out, kLayout);
    put(out, quint32(0)); // the count, once known
    quint32 count = 0;
    for (size_t i = 1; i < tables.entries.size(); ++i) {
        const BMSData& entry = tables.entries[i];
        if (!worthRecord(entry)) continue;
        const ChartIdentity& id = entry.Identity;
        // The entry's own index, which lets apply's first pass settle the record with one
        // comparison.
        put(out, quint32(i));
        put(out, bitsOf(entry.FileDate));
        put(out, bitsOf(id.ArchiveDate));
        put(out, quint16((id.Known ? kKnown : 0) | (id.FileGone ? kGone : 0)));
        if (id.Known) {
            out.append(reinterpret_cast<const char*>(id.Md5.data()), qsizetype(id.Md5.size()));
            out.append(reinterpret_cast<const char*>(id.Sha256.data()), qsizetype(id.Sha256.size()));
        }
        putName(out, entry.FileName);
        ++count;
    }
    // The count is the last four bytes of the header, after the magic and the layout, and is
    // patched in now that it is known.
    qToLittleEndian(count, out.data() + kHeaderSize - 4);
    return out;
}

// Returns how many entries were given values; nullopt for a damaged file, in which case no
// identity has changed.
std::optional<qint32> apply(QByteArrayView bytes, CatalogueTables& tables) {
    // Checked whole before anything changes: a damaged file gives nothing.
    if (!forEachRecord(bytes, [](const Record&) {})) return std::nullopt;

    std::vector<BMSData>& entries = tables.entries;
    for (BMSData& entry : entries)
        entry.Identity = {};
    // A companion saved with its list names each entry by its own index, so
    // one comparison per record settles it.
    std::vector<bool> given(entries.size(), false);
    // Set when a record misses its own index: the index lies past the end, the entry was already
    // given (a repeated record), or the name or date differs.
    bool strays = false;
    forEachRecord(bytes, [&](const Record& record) {
        const size_t i = size_t(record.index);
        if (i < entries.size() && !given[i] && record.isFor(entries[i])) {
            entries[i].Identity = record.identity;
            given[i] = true;
        } else {
            strays = true;
        }
    });
    if (strays) {
        // The list changed without its companion: the entries left over find
        // the other records by name and date.
        QHash<Key, Candidate> left;
        // Only entries still without values go in; entries that share a name and date share one
        // Candidate.
        for (size_t i = 1; i < entries.size(); ++i)
            if (!given[i]) left[Key{entries[i].FileName, bitsOf(entries[i].FileDate)}].entries.push_back(i);
        forEachRecord(bytes, [&](const Record& record) {
            const size_t i = size_t(record.index);
            // A record already used through its own index is skipped, so it is not counted a
            // second time.
            if (i < entries.size() && given[i] && record.isFor(entries[i])) return;
            const auto found = left.find(Key{record.nameText(), record.fileDateBits});
            if (found == left.end()) return;
            // Example: two records for "a.bms" with the same date but different digests set
            // conflicting, so every entry with that key stays without values.
            if (!found->identity)
                found->identity = record.identity;
            else if (!(*found->identity == record.identity))
                found->conflicting = true;
        });
        for (const Candidate& candidate : std::as_const(left)) {
            if (!candidate.identity || candidate.conflicting) continue;
            for (size_t i : candidate.entries) {
                entries[i].Identity = *candidate.identity;
                given[i] = true;
            }
        }
    }
    // given[0] is never set, so only real entries are counted. Example: with 10 records, 8 placed
    // by index, 1 by name and date and 1 unmatched, this gives 9.
    return qint32(std::count(given.begin(), given.end(), true));
}

} // namespace identityfile
