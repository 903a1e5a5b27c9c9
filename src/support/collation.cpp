#include "support/collation.h"

#include <QLocale>
#include <algorithm>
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
UCollator* collatorFor(Digits digits) {
    static const Collator asText = openCollator(Digits::AsText);
    static const Collator asNumbers = openCollator(Digits::AsNumbers);
    return digits == Digits::AsNumbers ? asNumbers.get() : asText.get();
}

// Every text's sort key, one after the other in one buffer: comparing two
// keys byte by byte gives the collation's order, so the sort compares bytes
// instead of asking the collator each time.
class SortKeys {
public:
    SortKeys(const UCollator* collator, const std::vector<QStringView>& texts) {
        starts_.reserve(texts.size() + 1);
        bytes_.reserve(texts.size() * 48);
        std::vector<uint8_t> key(256);
        for (const QStringView text : texts) {
            const auto* chars = reinterpret_cast<const UChar*>(text.utf16());
            const auto length = int32_t(std::min(text.size(), kMaxCollatedChars));
            int32_t size = ucol_getSortKey(collator, chars, length, key.data(), int32_t(key.size()));
            if (size > int32_t(key.size())) {
                key.resize(size_t(size));
                size = ucol_getSortKey(collator, chars, length, key.data(), int32_t(key.size()));
            }
            starts_.push_back(bytes_.size());
            // A key ends in its one zero byte; an empty result (never seen)
            // is an empty key.
            if (size > 0)
                bytes_.insert(bytes_.end(), key.begin(), key.begin() + size);
            else
                bytes_.push_back(0);
        }
    }

    const char* key(size_t index) const {
        return reinterpret_cast<const char*>(bytes_.data() + starts_[index]);
    }

private:
    std::vector<uint8_t> bytes_;
    std::vector<size_t> starts_;
};

template <typename Less, typename Equal> std::vector<quint32> ranksBy(size_t count, Less less, Equal equal) {
    std::vector<quint32> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = quint32(i);
    std::sort(order.begin(), order.end(), less);
    std::vector<quint32> rank(count);
    quint32 current = 0;
    for (size_t i = 0; i < count; ++i) {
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
    const UCollator* collator = collatorFor(digits);
    if (!collator) {
        // Without collation data the texts keep at least a stable order.
        return ranksBy(
            texts.size(), [&](quint32 a, quint32 b) { return texts[a] < texts[b]; },
            [&](quint32 a, quint32 b) { return texts[a] == texts[b]; });
    }
    const SortKeys keys(collator, texts);
    return ranksBy(
        texts.size(), [&](quint32 a, quint32 b) { return std::strcmp(keys.key(a), keys.key(b)) < 0; },
        [&](quint32 a, quint32 b) { return std::strcmp(keys.key(a), keys.key(b)) == 0; });
}

} // namespace collation
