#pragma once
// A chart list in report form: a QTreeView over a model of its own that offers
// the catalogue's ListView operations and reports the user's actions as signals.
//
// Rows hold the numbers of the items they show and ask their source for texts
// when painted (listmodel.h), so a list of 100,000 items shows at once and
// stays light. Several items can be selected at once, a click selects the full
// row, and the user reorders columns by dragging their headers; a column's
// display position is its header's visual index + 1.
//
// Sorting: a list told where to keep its sort (keepSortIn) sorts its rows when
// the user clicks a column header: ascending, then descending, then back to
// the order the rows came in; the header shows the direction. The sort holds
// for every fill by showRows until the user changes it. Selection, focus and
// the items stay as they were, only the order on screen changes.
//
// Selection: the view's selection model is what the user sees and changes; the
// list mirrors it per row so that asking whether an item is selected costs
// nothing. Selections made through setItemSelected reach the selection model
// at endUpdate of the outermost batch or, outside a batch, when control returns
// to the event loop (or at the next user input), in one step; call
// syncSelection() to have them there at once.
//
// Coordinates in signals are pixels of the list's viewport. Key codes, shift
// states, buttons and drop effects are numbered as in controls/inputcodes.h.

#include "controls/listview.h"

#include <QTreeView>
#include <memory>

class DragData;
class DragRelay;
class ListModel;
struct ListSort;

class ListControl : public QTreeView, public ListView {
    Q_OBJECT
public:
    explicit ListControl(QWidget* parent = nullptr);
    ~ListControl() override;

    // ListView
    void clearItems() override;
    int addItem(const QString& key, const QString& text) override;
    int itemCount() const override;
    QString itemKey(int position) const override;
    QString itemText(int position) const override;
    void setSubItem(int position, const QString& columnKey, const QString& text) override;
    QString subItemText(int position, const QString& columnKey) const override;
    bool itemSelected(int position) const override;
    void setItemSelected(int position, bool selected) override;
    quint32 itemTextColor(int position) const override;
    void setItemTextColor(int position, quint32 rgb) override;
    void removeItem(int position) override;
    int focusedItem() const override;
    void beginUpdate() override;
    void endUpdate() override;
    void showRows(const std::shared_ptr<const ListRowSource>& source, std::vector<ListRow> rows) override;
    void renumberRows(const ListRowSource* source, const std::function<qint32(qint32)>& newItem) override;
    void removeSelectedItems() override;
    void clearColumns() override;
    bool addColumn(const QString& key, const QString& caption, int width, ColumnAlign align) override;
    int columnCount() const override;
    QString columnKey(int position) const override;
    QString columnCaption(const QString& key) const override;
    int columnWidth(const QString& key) const override;
    ColumnAlign columnAlign(const QString& key) const override;
    int columnDisplayPosition(const QString& key) const override;
    bool setColumnDisplayPosition(const QString& key, int position) override;

    // Makes the item at the position the focused one (0 clears the focus).
    void setFocusedItem(int position);
    // Selects or deselects every item at once.
    void setAllSelected(bool selected);
    // Hands pending setItemSelected changes to the selection model now.
    void syncSelection();
    // The item under a viewport point (0 when none).
    int itemAt(int x, int y) const;
    // The width a column gets when added with kDefaultWidth.
    static constexpr int kDefaultColumnWidth = 96;

    // Lets the user sort the list by its column headers and keeps the choice
    // in *sort, which the list reads at every fill (so a sort loaded from the
    // settings applies to the first one). Null: the headers do not sort.
    void keepSortIn(ListSort* sort);

    // What a drag from the list would carry: asks dragStart for the data and the
    // allowed effects. Null when the handler refuses the drag (no effect allowed).
    std::unique_ptr<QMimeData> prepareDrag(int* allowedEffects);

Q_SIGNALS:
    // The user clicked an item (1-based position).
    void itemClick(int position);
    void doubleClick();
    // The keyboard, mouse and drag signals mean what TreeControl's of the same
    // names mean, for items in place of nodes.
    void keyDown(int keyCode, int shift);
    void mouseDown(int button, int shift, int x, int y);
    void mouseUp(int button, int shift, int x, int y);
    void dragStart(DragData* data, int* allowedEffects);
    void dragOver(DragData* data, int* effect, int button, int shift, int x, int y, int state);
    void dragDrop(DragData* data, int* effect, int button, int shift, int x, int y);
    void dragComplete(int effect);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int logicalColumn(const QString& key) const;
    void mirrorSelection(const QItemSelection& selected, const QItemSelection& deselected);
    void scheduleSelectionSync();
    void sortBySection(int section);
    void showSortIndicator();
    // After the rows were replaced in one reset: the selection model gets the
    // rows' flags again and the focus goes back to its item, where it is still shown.
    void restoreSelection(qint32 focusedItem);
    qint32 focusedItemNumber() const;

    ListModel* model_;
    ListSort* sort_ = nullptr;
    std::unique_ptr<DragRelay> relay_;
    int updateDepth_ = 0;
    bool selectionPending_ = false;
    bool syncScheduled_ = false;
    bool syncing_ = false;
};
