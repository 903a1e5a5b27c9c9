/*
 * Hashes the bytes with Qt's MD5 and SHA-256 and copies both digests into a ChartIdentity that is
 * marked as known.
 */
#include "digests.h"

#include <QCryptographicHash>
#include <algorithm>

namespace testsupport {

ChartIdentity identityOf(QByteArrayView bytes) {
    ChartIdentity identity;
    const QByteArray md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
    const QByteArray sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    // std::copy writes 16 and then 32 bytes from the start of each array without checking its
    // length.
    std::copy(md5.begin(), md5.end(), identity.Md5.begin());
    std::copy(sha256.begin(), sha256.end(), identity.Sha256.begin());
    identity.Known = true;
    return identity;
}

} // namespace testsupport
