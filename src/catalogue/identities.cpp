// The charts' identities in the catalogue: kept in the companion file beside
// the list file, and found by digest through an index made afresh at its
// first use after the entries changed.
#include "catalogue/bmslist.h"

#include "catalogue/identityfilecodec.h"
#include "support/atomicfile.h"
#include "support/sidefiles.h"

#include <QFile>
#include <QFileInfo>

QString clsBMSList::saveIdentities(const QString& listFile) {
    const QString path = identityfile::pathFor(listFile);
    // A catalogue that never knew a digest leaves no companion behind it;
    // one that did writes its companion even when nothing is known any more,
    // so that the old values are not read with the new list.
    if (!identityfile::anyValues(tables_) && !QFileInfo::exists(path)) return {};
    if (support::writeFileAtomically(path, identityfile::toBytes(tables_))) return {};
    return tr(" / ハッシュ値を保存できませんでした: %1").arg(path);
}

QString clsBMSList::loadIdentities(const QString& identityFile) {
    identitiesChanged();
    QFile file(identityFile);
    // No companion: nothing is known yet, which a rescan fills in.
    if (!file.exists()) return {};
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly) && file.size() <= identityfile::kMaxFileBytes) {
        bytes = file.readAll();
        if (file.error() == QFileDevice::NoError && identityfile::apply(bytes, tables_)) return {};
    }
    file.close();
    // The list stands as loaded, without values; the file is kept aside for
    // the user, since the next save replaces it.
    if (const auto copy = support::keepDamagedCopy(identityFile, identityfile::kMaxFileBytes))
        return tr(" / ハッシュ値のファイルが壊れていたため、%1 に写しを残しました").arg(*copy);
    if (const auto aside = support::moveAside(identityFile, QStringLiteral(".unreadable")))
        return tr(" / ハッシュ値のファイルを読めなかったため、%1 に移しました").arg(*aside);
    return tr(" / ハッシュ値のファイルを読めませんでした: %1").arg(identityFile);
}

const IdentityIndex& clsBMSList::identityIndex() const {
    if (identityIndexStale_) {
        identityIndex_.build(tables_.entries);
        identityIndexStale_ = false;
    }
    return identityIndex_;
}

std::vector<qint32> clsBMSList::EntriesWithMd5(const Md5Digest& md5) const {
    return identityIndex().withMd5(tables_.entries, md5);
}

std::vector<qint32> clsBMSList::EntriesWithSha256(const Sha256Digest& sha256) const {
    return identityIndex().withSha256(tables_.entries, sha256);
}

std::vector<std::vector<qint32>> clsBMSList::DuplicateGroups() const {
    return identityIndex().md5Groups(tables_.entries);
}
