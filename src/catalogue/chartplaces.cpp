#include "catalogue/chartplaces.h"

#include "catalogue/entryremoval.h"
#include "support/modgeneral.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <optional>

namespace {

struct DirClose {
    void operator()(DIR* dir) const { closedir(dir); }
};

// The names holding ">" in a folder, as the file system spells them; nullopt
// when the folder cannot be read through (more names than are read, or a
// folder whose files may be reached but not listed).
std::optional<QSet<QByteArray>> namesWithMark(const QString& folder) {
    QSet<QByteArray> names;
    const std::unique_ptr<DIR, DirClose> dir(opendir(QFile::encodeName(folder).constData()));
    if (!dir) {
        // A folder that is not there holds no file either.
        if (errno == ENOENT || errno == ENOTDIR) return names;
        return std::nullopt;
    }
    int read = 0;
    while (const dirent* item = readdir(dir.get())) {
        if (++read > ChartPlaces::kMaxNamesListed) return std::nullopt;
        if (std::strchr(item->d_name, '>')) names.insert(QByteArray(item->d_name));
    }
    return names;
}

} // namespace

quint8 ChartPlaces::state(qint32 entry) const {
    return entry >= 0 && size_t(entry) < state_.size() ? state_[size_t(entry)] : quint8(Undecided);
}

void ChartPlaces::set(qint32 entry, quint8 value) {
    if (size_t(entry) >= state_.size()) state_.resize(size_t(entry) + 1, Undecided);
    state_[size_t(entry)] = value;
}

bool ChartPlaces::inArchive(qint32 entry) const {
    return state(entry) == Archive;
}

void ChartPlaces::decide(const CatalogueTables& tables, const std::vector<qint32>& entries) {
    // Per folder met in this batch: the names in it that hold ">".
    QHash<QString, std::optional<QSet<QByteArray>>> folders;
    for (qint32 index : entries) {
        if (index < 1 || index > tables.entryCount() || state(index) != Undecided) continue;
        const QString& path = tables.entries[size_t(index)].FileName;
        const qsizetype mark = path.indexOf(QLatin1Char('>'));
        if (mark < 0) {
            set(index, Plain);
            continue;
        }
        // The path is a plain file's only if the part from the folder before
        // the mark to the next "/" is a name in that folder.
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'), mark);
        bool mayBeFile = true;
        if (slash >= 0) {
            const QString folder = path.first(slash + 1);
            auto found = folders.find(folder);
            if (found == folders.end()) found = folders.insert(folder, namesWithMark(folder));
            if (found->has_value()) {
                const qsizetype end = path.indexOf(QLatin1Char('/'), mark);
                const QString name = path.sliced(slash + 1, (end < 0 ? path.size() : end) - slash - 1);
                mayBeFile = (*found)->contains(QFile::encodeName(name));
            }
        }
        set(index, mayBeFile && modGeneral::FileExists(path) ? Plain : Archive);
    }
}

void ChartPlaces::entryChanged(qint32 entry) {
    if (state(entry) != Undecided) set(entry, Undecided);
}

void ChartPlaces::swapped(qint32 a, qint32 b) {
    const quint8 first = state(a);
    const quint8 second = state(b);
    if (first == second) return;
    set(a, second);
    set(b, first);
}

void ChartPlaces::removed(const EntryRemoval& removal) {
    if (removal.removesEverything()) {
        clear();
        return;
    }
    // The decisions close up as the entries did.
    size_t kept = 1;
    auto doomed = removal.removed().begin();
    for (size_t i = 1; i < state_.size(); ++i) {
        if (doomed != removal.removed().end() && size_t(*doomed) == i) {
            ++doomed;
            continue;
        }
        state_[kept++] = state_[i];
    }
    state_.resize(std::min(kept, state_.size()));
}
