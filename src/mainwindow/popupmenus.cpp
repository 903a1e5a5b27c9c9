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
    const char* caption; // translated in frmMain's context; "-": a separator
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
        QAction* action =
            qstrcmp(item.caption, "-") == 0 ? menu.addSeparator() : menu.addAction(frmMain::tr(item.caption));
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
             {{90, QT_TRANSLATE_NOOP("frmMain", "削除(&D)\tDel")},
              {95, QT_TRANSLATE_NOOP("frmMain", "名前の変更(&N)\tF2")},
              {100, QT_TRANSLATE_NOOP("frmMain", "新規フォルダの作成(&N)")},
              {105, "-"},
              {110, QT_TRANSLATE_NOOP("frmMain", "再スキャン(&R)")}},
             mTi, [this](int index) { mTi_Click(index); });

    mList = new QMenu(this);
    addItems(*mList,
             {{90, QT_TRANSLATE_NOOP("frmMain", "リストから削除(&D)"), QKeySequence::Delete},
              {200, "-"},
              {210, QT_TRANSLATE_NOOP("frmMain", "全てを選択"), QKeySequence::SelectAll},
              {220, "-"},
              {250, QT_TRANSLATE_NOOP("frmMain", "プロパティ(&R)")}},
             mLi, [this](int index) { mLi_Click(index); });

    mStack = new QMenu(this);
    addItems(*mStack,
             {{90, QT_TRANSLATE_NOOP("frmMain", "リストから削除(&D)\tDel")},
              {100, QT_TRANSLATE_NOOP("frmMain", "スタックリストをクリア(&C)\tCtrl+Del")}},
             mSti, [this](int index) { mSti_Click(index); });
    addItems(*mStack, {{200, "-"}, {210, QT_TRANSLATE_NOOP("frmMain", "全てを選択\tCtrl+A")}}, mSLi,
             [this](int index) {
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
