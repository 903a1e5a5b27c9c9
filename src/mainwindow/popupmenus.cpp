// The popup menus of the folder tree, the chart list and the stack list. They
// belong to no menu bar and appear only where the user releases the right
// button over their control.
#include "mainwindow/frmmain.h"

#include "catalogue/bmslist.h"
#include "controls/inputcodes.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QMenu>
#include <functional>
#include <initializer_list>

namespace {

struct PopupItem {
    int index;
    const char16_t* caption; // "-": a separator
    // The key that does the same in the control, for a caption that does not
    // name it after a tab.
    QKeySequence::StandardKey key = QKeySequence::UnknownKey;
};

// Appends the items to the menu, keeps them by index and sends their clicks,
// by index, to the handler. Every item shows the key that does the same in
// the control: after a tab in its caption, or as its shortcut, which acts
// only while the menu itself has the focus, so that the control's own key
// handling stays the one that runs.
void addItems(QMenu& menu, std::initializer_list<PopupItem> items, QMap<int, QAction*>& byIndex,
              const std::function<void(int)>& click) {
    for (const PopupItem& item : items) {
        const QString caption = QString::fromUtf16(item.caption);
        QAction* action = caption == QLatin1String("-") ? menu.addSeparator() : menu.addAction(caption);
        if (item.key != QKeySequence::UnknownKey) {
            action->setShortcut(item.key);
            action->setShortcutContext(Qt::WidgetShortcut);
            action->setShortcutVisibleInContextMenu(true);
        }
        QObject::connect(action, &QAction::triggered, &menu, [click, index = item.index] { click(index); });
        byIndex.insert(item.index, action);
    }
}

} // namespace

void frmMain::createPopupMenus() {
    mTree = new QMenu(this);
    addItems(*mTree,
             {{90, u"削除(&D)\tDel"},
              {95, u"名前の変更(&N)\tF2"},
              {100, u"新規フォルダの作成(&N)"},
              {105, u"-"},
              {110, u"再スキャン(&R)"}},
             mTi, [this](int index) { mTi_Click(index); });

    mList = new QMenu(this);
    addItems(*mList,
             {{90, u"リストから削除(&D)", QKeySequence::Delete},
              {200, u"-"},
              {210, u"全てを選択", QKeySequence::SelectAll},
              {220, u"-"},
              {250, u"プロパティ(&R)"}},
             mLi, [this](int index) { mLi_Click(index); });

    mStack = new QMenu(this);
    addItems(*mStack, {{90, u"リストから削除(&D)\tDel"}, {100, u"スタックリストをクリア(&C)\tCtrl+Del"}},
             mSti, [this](int index) { mSti_Click(index); });
    addItems(*mStack, {{200, u"-"}, {210, u"全てを選択\tCtrl+A"}}, mSLi, [this](int index) {
        if (index == 210) btemp->ListSelectAll();
    });
}

void frmMain::popUpAt(QMenu& menu, QWidget& list, int button, int x, int y) {
    if (button != inputcodes::kRightButton) return;
    // The lists report viewport pixels.
    const auto* view = qobject_cast<QAbstractScrollArea*>(&list);
    QWidget* area = view ? view->viewport() : &list;
    menu.popup(area->mapToGlobal(QPoint(x, y)));
}
