#include "catalogue/tables.h"

#include <deque>

std::vector<std::vector<qint32>> subfolderLists(const CatalogueTables& tables) {
    const qint32 count = tables.dirCount();
    std::vector<std::vector<qint32>> lists(size_t(count) + 1);
    for (qint32 id = 1; id <= count; ++id) {
        const qint32 parent = tables.dirs[size_t(id)].Parent;
        if (parent >= 0 && parent <= count && parent != id) lists[size_t(parent)].push_back(id);
    }
    return lists;
}

std::vector<qint32> folderSubtree(const std::vector<std::vector<qint32>>& subfolders, qint32 top) {
    std::vector<qint32> out;
    if (top < 0 || size_t(top) >= subfolders.size()) return out;
    // Breadth first keeps every parent ahead of its children whatever their
    // ids; the visited marks stop at a loop, which no operation makes but a
    // damaged list file could hold.
    std::vector<bool> seen(subfolders.size(), false);
    std::deque<qint32> queue{top};
    seen[size_t(top)] = true;
    while (!queue.empty()) {
        const qint32 id = queue.front();
        queue.pop_front();
        out.push_back(id);
        for (qint32 child : subfolders[size_t(id)]) {
            if (!seen[size_t(child)]) {
                seen[size_t(child)] = true;
                queue.push_back(child);
            }
        }
    }
    return out;
}
