#pragma once
// The started window with the folder tree opened out, and the little steps
// the tests of clicks and drags take: folders and charts put into a
// catalogue, nodes found and clicked, items selected, rows read back.

#include "dropevents.h"
#include "windowfixture.h"

#include <QTest>

class TreeListTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(charts.isValid());
        start();
        platform::seams().beep = [this] { ++beeps; };
    }

    // A folder of the user's catalogue, with its node shown.
    qint32 folder(const QString& name, qint32 parent = 0) {
        const qint32 id = window->blist->ListMkDir(name, parent);
        window->blist->ExpandTree();
        window->trvFolders->expandAll();
        QCoreApplication::processEvents();
        return id;
    }

    // An entry of the catalogue in the folder; returns its index.
    static qint32 entry(clsBMSList& catalogue, const QString& title, qint32 dir,
                        const QString& fileName = {}) {
        tBMSData = BMSData{};
        tBMSData.Title = title;
        tBMSData.FileName =
            fileName.isEmpty() ? QStringLiteral("/charts/") + title + QStringLiteral(".bms") : fileName;
        catalogue.ListAddtData(dir);
        return catalogue.lBMSsCount();
    }

    QPoint nodePoint(const QString& key) const { return window->trvFolders->nodeRect(key).center(); }
    QPoint nodePoint(qint32 id) const { return nodePoint(clsBMSList::KeyFor(id)); }

    void click(const QString& key) {
        ASSERT_FALSE(window->trvFolders->nodeRect(key).isEmpty()) << qPrintable(key);
        QTest::mouseClick(window->trvFolders->viewport(), Qt::LeftButton, {}, nodePoint(key));
    }
    void click(qint32 id) { click(clsBMSList::KeyFor(id)); }

    // Below the last node: empty space of the tree.
    QPoint emptyTreeSpace() const { return {10, window->trvFolders->viewport()->height() - 3}; }

    static QStringList rows(const ListControl* list) {
        QStringList titles;
        for (int position = 1; position <= list->itemCount(); ++position)
            titles.append(list->itemText(position));
        return titles;
    }

    static void select(ListControl* list, std::initializer_list<int> positions) {
        list->setAllSelected(false);
        for (int position : positions)
            list->setItemSelected(position, true);
        list->syncSelection();
    }

    QString chartPath(const QString& relative) const { return charts.filePath(relative); }

    QTemporaryDir charts;
    int beeps = 0;
};
