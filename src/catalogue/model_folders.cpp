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

bool reattachStrays(CatalogueTables& tables) {
    bool moved = false;
    const qint32 dirCount = tables.dirCount();
    for (qint32 id = 1; id <= dirCount; ++id) {
        qint16& parent = tables.dirs[size_t(id)].Parent;
        if (parent < 0 || parent > dirCount || parent == id) {
            moved = true;
            parent = 0;
        }
    }
    const std::vector<std::vector<qint32>> subfolders = subfolderLists(tables);
    std::vector<bool> reachable(size_t(dirCount) + 1, false);
    for (qint32 id : folderSubtree(subfolders, 0))
        reachable[size_t(id)] = true;
    // Whatever is still out of reach hangs in or below a loop of folders.
    // Walking up from it ends on the loop; that folder goes to the root and
    // takes the loop and everything below it along, so branches keep their shape.
    std::vector<qint32> walkedFrom(size_t(dirCount) + 1, 0);
    for (qint32 id = 1; id <= dirCount; ++id) {
        if (reachable[size_t(id)]) continue;
        qint32 d = id;
        while (walkedFrom[size_t(d)] != id) {
            walkedFrom[size_t(d)] = id;
            d = tables.dirs[size_t(d)].Parent;
        }
        tables.dirs[size_t(d)].Parent = 0;
        moved = true;
        for (qint32 below : folderSubtree(subfolders, d))
            reachable[size_t(below)] = true;
    }
    for (size_t i = 1; i < tables.entries.size(); ++i) {
        const qint32 dir = tables.entries[i].DirID;
        if (dir < 0 || dir > dirCount) {
            tables.entries[i].DirID = 0;
            moved = true;
        }
    }
    return moved;
}
