#include "support/collation.h"

#include "support/parallelruns.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <unicode/ucol.h>

namespace collation {
namespace {

struct CollatorClose {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
using Collator = std::unique_ptr<UCollator, CollatorClose>;

Collator openCollator(Digits digits) {
    UErrorCode status = U_ZERO_ERROR;
    Collator collator(ucol_open(localeName().constData(), &status));
    if (U_FAILURE(status)) {
        // A locale ICU has no data for sorts by the root collation, which
        // still orders every script sensibly.
        status = U_ZERO_ERROR;
        collator.reset(ucol_open("", &status));
        if (U_FAILURE(status)) return {};
    }
    if (digits == Digits::AsNumbers) {
        status = U_ZERO_ERROR;
        ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    }
    return collator;
}

// Opened once: opening a collator reads its rules, which costs far more than
// the keys of a short list.
const UCollator* collatorFor(Digits digits) {
    static const Collator asText = openCollator(Digits::AsText);
    static const Collator asNumbers = openCollator(Digits::AsNumbers);
    return digits == Digits::AsNumbers ? asNumbers.get() : asText.get();
}

// Texts are keyed on several threads from this many on; below it the work
// is smaller than handing it over.
constexpr size_t kTextsPerThread = 8192;

// The sort keys of a run of texts, one after the other in one buffer. A key
// is a string of bytes that ends in its one zero byte; comparing two keys
// byte by byte gives the collation's order of their texts.
struct KeyRun {
    std::vector<uint8_t> bytes;
    std::vector<size_t> starts;
};

KeyRun keyRun(const UCollator* collator, const QStringView* texts, size_t count) {
    KeyRun run;
    run.starts.reserve(count);
    run.bytes.reserve(count * 48);
    std::vector<uint8_t> key(256);
    for (size_t i = 0; i < count; ++i) {
        const auto* chars = reinterpret_cast<const UChar*>(texts[i].utf16());
        const auto length = int32_t(std::min(texts[i].size(), kMaxCollatedChars));
        int32_t size = ucol_getSortKey(collator, chars, length, key.data(), int32_t(key.size()));
        if (size > int32_t(key.size())) {
            key.resize(size_t(size));
            size = ucol_getSortKey(collator, chars, length, key.data(), int32_t(key.size()));
        }
        run.starts.push_back(run.bytes.size());
        if (size > 0)
            run.bytes.insert(run.bytes.end(), key.begin(), key.begin() + size);
        else
            run.bytes.push_back(0);
    }
    return run;
}

// Every text's key, made on as many threads as there are cores when the
// texts are many; each thread keys its own run with its own copy of the
// collator, which ICU allows to be used by one thread at a time.
class SortKeys {
public:
    SortKeys(const UCollator* collator, const std::vector<QStringView>& texts) {
        // A copy of the collator for every run but the first; when one cannot
        // be made, this thread keys all the texts itself.
        size_t perRun = kTextsPerThread;
        std::vector<Collator> copies;
        for (size_t run = 1; run < parallelruns::runCount(texts.size(), perRun); ++run) {
            UErrorCode status = U_ZERO_ERROR;
            copies.emplace_back(ucol_clone(collator, &status));
            if (U_FAILURE(status)) {
                perRun = texts.size() + 1;
                break;
            }
        }
        runs_.resize(parallelruns::runCount(texts.size(), perRun));
        parallelruns::forEachRun(texts.size(), perRun, [&](size_t run, size_t first, size_t end) {
            runs_[run] =
                keyRun(run == 0 ? collator : copies[run - 1].get(), texts.data() + first, end - first);
        });
        keys_.reserve(texts.size());
        for (const KeyRun& run : runs_)
            for (size_t start : run.starts)
                keys_.push_back(run.bytes.data() + start);
    }

    const uint8_t* key(size_t index) const { return keys_[index]; }
    size_t count() const { return keys_.size(); }

private:
    std::vector<KeyRun> runs_;
    std::vector<const uint8_t*> keys_;
};

// Groups of this many or fewer are sorted by comparing whole keys.
constexpr size_t kSmallGroup = 24;

// Puts the indices in the order of their keys: a radix sort that looks at one
// byte of the keys at a time, from the first on, so the long beginnings that
// many titles and paths share are read once per key rather than once per
// comparison. Work is kept on a list, not the call stack, however long the keys.
void sortByKeys(std::vector<quint32>& order, const SortKeys& keys) {
    struct Group {
        size_t first;
        size_t count;
        size_t depth;
    };
    std::vector<Group> todo{{0, order.size(), 0}};
    std::vector<quint32> scratch(order.size());
    while (!todo.empty()) {
        const Group group = todo.back();
        todo.pop_back();
        quint32* items = order.data() + group.first;
        if (group.count <= kSmallGroup) {
            std::sort(items, items + group.count, [&](quint32 a, quint32 b) {
                return std::strcmp(reinterpret_cast<const char*>(keys.key(a) + group.depth),
                                   reinterpret_cast<const char*>(keys.key(b) + group.depth)) < 0;
            });
            continue;
        }
        std::array<size_t, 257> starts{};
        for (size_t i = 0; i < group.count; ++i)
            ++starts[size_t(keys.key(items[i])[group.depth]) + 1];
        // Keys that ended here (byte 0) are equal and stay as they are.
        const bool oneByte = std::find(starts.begin() + 1, starts.end(), group.count) != starts.end();
        if (!oneByte) {
            for (size_t b = 1; b < starts.size(); ++b)
                starts[b] += starts[b - 1];
            std::array<size_t, 256> next{};
            std::copy(starts.begin(), starts.begin() + 256, next.begin());
            for (size_t i = 0; i < group.count; ++i)
                scratch[next[keys.key(items[i])[group.depth]]++] = items[i];
            std::copy(scratch.begin(), scratch.begin() + std::ptrdiff_t(group.count), items);
        } else {
            starts.fill(0);
            const uint8_t byte = keys.key(items[0])[group.depth];
            for (size_t b = size_t(byte) + 1; b < starts.size(); ++b)
                starts[b] = group.count;
        }
        for (size_t b = 1; b < 256; ++b) {
            const size_t count = starts[b + 1] - starts[b];
            if (count > 1) todo.push_back({group.first + starts[b], count, group.depth + 1});
        }
    }
}

std::vector<quint32> identity(size_t count) {
    std::vector<quint32> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = quint32(i);
    return order;
}

// Ranks from indices in order: the next rank where a text differs from the one before.
template <typename Equal> std::vector<quint32> ranksOf(const std::vector<quint32>& order, Equal equal) {
    std::vector<quint32> rank(order.size());
    quint32 current = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && !equal(order[i - 1], order[i])) ++current;
        rank[order[i]] = current;
    }
    return rank;
}

} // namespace

QByteArray localeName() {
    const QLocale locale = QLocale::system().collation();
    if (locale.language() == QLocale::C) return QByteArrayLiteral("ja");
    return locale.name().toLatin1();
}

std::vector<quint32> ranks(const std::vector<QStringView>& texts, Digits digits) {
    std::vector<quint32> order = identity(texts.size());
    const UCollator* collator = collatorFor(digits);
    if (!collator) {
        // Without collation data the texts keep at least a stable order.
        std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) { return texts[a] < texts[b]; });
        return ranksOf(order, [&](quint32 a, quint32 b) { return texts[a] == texts[b]; });
    }
    const SortKeys keys(collator, texts);
    sortByKeys(order, keys);
    return ranksOf(order, [&](quint32 a, quint32 b) {
        return std::strcmp(reinterpret_cast<const char*>(keys.key(a)),
                           reinterpret_cast<const char*>(keys.key(b))) == 0;
    });
}

} // namespace collation
