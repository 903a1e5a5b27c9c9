#include "catalogue/chartdigests.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

namespace {

// Both digests read the bytes piece by piece in turn, so that each piece is
// still in the processor's cache for the second.
constexpr qsizetype kPieceBytes = 16 * 1024;

struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const noexcept { EVP_MD_CTX_free(context); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextFree>;

// Fetched once: a fetch looks the algorithm up among the providers under a
// lock, which ten thousand charts on two threads would otherwise do twice each.
const EVP_MD* md5Algorithm() {
    static const EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
    return md;
}

const EVP_MD* sha256Algorithm() {
    static const EVP_MD* md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return md;
}

bool started(const DigestContext& context, const EVP_MD* md) {
    return context && md && EVP_DigestInit_ex(context.get(), md, nullptr) == 1;
}

template <size_t N> bool finished(const DigestContext& context, std::array<quint8, N>& out) {
    unsigned int length = 0;
    return EVP_DigestFinal_ex(context.get(), out.data(), &length) == 1 && length == N;
}

} // namespace

void digestChart(QByteArrayView bytes, ChartIdentity& identity) {
    identity.Known = false;
    const DigestContext md5(EVP_MD_CTX_new());
    const DigestContext sha256(EVP_MD_CTX_new());
    if (!started(md5, md5Algorithm()) || !started(sha256, sha256Algorithm())) return;
    for (qsizetype at = 0; at < bytes.size(); at += kPieceBytes) {
        const QByteArrayView piece = bytes.sliced(at, std::min(kPieceBytes, bytes.size() - at));
        if (EVP_DigestUpdate(md5.get(), piece.data(), size_t(piece.size())) != 1 ||
            EVP_DigestUpdate(sha256.get(), piece.data(), size_t(piece.size())) != 1)
            return;
    }
    identity.Known = finished(md5, identity.Md5) && finished(sha256, identity.Sha256);
    // The scan's worker threads end when the pool lets them go, and OpenSSL's
    // state for a thread is freed only if the thread says it is done with it.
    OPENSSL_thread_stop();
}
