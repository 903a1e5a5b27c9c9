/*
 * Converts md5 and sha256 digests to lowercase hexadecimal and back. Both directions share one
 * template per direction, sized by the digest length, and reading rejects the whole text on a
 * wrong length or any non-hex digit.
 */
#include "support/chartidentity.h"

#include <QByteArray>

namespace chartidentity {
namespace {

template <size_t N> QString hexOf(const std::array<quint8, N>& digest) {
    return QString::fromLatin1(
        QByteArray::fromRawData(reinterpret_cast<const char*>(digest.data()), qsizetype(N)).toHex());
}

int digitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

template <size_t N> std::optional<std::array<quint8, N>> fromHex(QStringView text) {
    // Checking the length first keeps every index below within the text.
    if (text.size() != qsizetype(N * 2)) return std::nullopt;
    std::array<quint8, N> digest{};
    for (size_t i = 0; i < N; ++i) {
        const int high = digitValue(text[qsizetype(2 * i)].unicode());
        const int low = digitValue(text[qsizetype(2 * i + 1)].unicode());
        // A single bad digit anywhere rejects the whole text.
        if (high < 0 || low < 0) return std::nullopt;
        // The first digit of each pair is the high half: "a7" gives 10 × 16 + 7 = 167.
        digest[i] = quint8(high * 16 + low);
    }
    return digest;
}

} // namespace

QString hex(const Md5Digest& digest) {
    return hexOf(digest);
}

QString hex(const Sha256Digest& digest) {
    return hexOf(digest);
}

std::optional<Md5Digest> md5FromHex(QStringView text) {
    return fromHex<16>(text);
}

std::optional<Sha256Digest> sha256FromHex(QStringView text) {
    return fromHex<32>(text);
}

} // namespace chartidentity
