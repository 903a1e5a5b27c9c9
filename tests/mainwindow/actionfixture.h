#pragma once
// The real window, started on an empty default list, with beeps counted and
// the small moves a user makes: keys on a control, a right click on a list,
// a click on a popup-menu item. Catalogues are filled through the exchange
// record, as the window itself fills them.

#include "catalogue/catalogue_testing.h"
#include "windowfixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

class UserActionTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        platform::seams().beep = [this] { ++beeps; };
        clsBMSList empty;
        ASSERT_TRUE(empty.ListSave(programFile(QStringLiteral("default.vsk")), true));
        start();
        ASSERT_TRUE(boxes.empty());
        statuses.clear();
    }

    clsBMSList& blist() { return *window->blist; }

    // Appends a chart to the user's catalogue; its index.
    qint32 addChart(const QString& title, qint32 dir, const QString& artist = {}, const QString& genre = {}) {
        return cattest::addEntry(blist(), title, dir, artist, genre,
                                 QStringLiteral("/charts/") + title + QStringLiteral(".bms"));
    }
    qint32 addFolder(const QString& name, qint32 parent) {
        const qint32 id = blist().ListMkDir(name, parent);
        blist().ExpandTree();
        return id;
    }

    // Chooses a node as a click on it does.
    void choose(const QString& key) {
        window->trvFolders->selectNode(key);
        window->trvFolders_NodeClick(key);
    }

    static void press(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(control, key, modifiers);
    }

    // A right click at a point of a list's or the tree's viewport.
    static void rightClick(QAbstractItemView* view, QPoint at = QPoint(5, 5)) {
        QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, at);
    }

    // The middle of a list item (1-based position) in viewport pixels.
    static QPoint itemPoint(QAbstractItemView* list, int position) {
        return list->visualRect(list->model()->index(position - 1, 0)).center();
    }

    // Clicks an item of a menu that is showing.
    static void clickItem(QMenu* menu, QAction* item) {
        ASSERT_TRUE(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
    }

    // The texts of a list's items, in list order.
    static QStringList itemTexts(const ListView& list) {
        QStringList out;
        for (int p = 1; p <= list.itemCount(); ++p)
            out << list.itemText(p);
        return out;
    }
    static QStringList itemKeys(const ListView& list) {
        QStringList out;
        for (int p = 1; p <= list.itemCount(); ++p)
            out << list.itemKey(p);
        return out;
    }
    static int selectedCount(const ListView& list) {
        int n = 0;
        for (int p = 1; p <= list.itemCount(); ++p)
            n += list.itemSelected(p) ? 1 : 0;
        return n;
    }

    // The label editor of the tree, while an edit is open (a closed one
    // lingers hidden until it is deleted).
    QLineEdit* labelEditor() const {
        for (QLineEdit* editor : window->trvFolders->viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible()) return editor;
        return nullptr;
    }
    // Ends the open label edit with Return (the edit is committed once the
    // window has run) or Escape.
    void endLabelEdit(Qt::Key key) {
        ASSERT_NE(labelEditor(), nullptr);
        press(labelEditor(), key);
        QCoreApplication::processEvents();
    }

    int beeps = 0;
};
