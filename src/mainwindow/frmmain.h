#pragma once
// The main window: the hub of the program. It owns the three catalogues the
// user sees, arranges its panes itself (toolbar, folder tree, chart area,
// note-view column, stack list, status line), paints its title bars and status
// line, and runs the start-up and shutdown sequences. Closing it by any means
// saves the catalogue and the settings and ends the process.

#include "support/platform.h"

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class clsBMSList;
struct ChartIdentity;
class Dialog;
class DragData;
class EntryRemoval;
class ListControl;
class PicturePanel;
class ProgressDisplay;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;
class ToolBarControl;
class TreeControl;
struct WindowSettings;
namespace tables {
class LoadedTable;
class TableShelf;
struct TableChart;
} // namespace tables

class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Title bars, settings, catalogues, temporary folder, then the window is
    // shown and the default list loaded.
    void startUp();

    // Ends the process once shutdown is done. The default flushes what the C
    // library buffers and exits at once, so nothing else runs after the
    // settings are written; tests put a recorder here.
    std::function<void(int)> endProcess;

    // The user's catalogue (tree and chart list), the stack list, the search
    // results, and the charts of the catalogue held more than once (each
    // result and each duplicate keeps in SourceIndex its chart in blist).
    std::unique_ptr<clsBMSList> blist;
    std::unique_ptr<clsBMSList> btemp;
    std::unique_ptr<clsBMSList> bsresult;
    std::unique_ptr<clsBMSList> bduplicates;
    // The charts of the difficulty-table level on show: a chart the
    // catalogue holds keeps in SourceIndex its entry in blist, one it does
    // not hold keeps 0 and the table's title and artist.
    std::unique_ptr<clsBMSList> btable;
    // Creates the five catalogues, binds them to their views and clears them.
    void listNew();
    // The one list file: start-up loads it, shutdown and the file commands save it.
    static QString defaultListPath();

    // Window-wide state of the layout.
    QString ListTitle = QStringLiteral("vesk level 0");
    qint32 StackHeight = 100;    // from the bottom edge to the top of the horizontal splitter
    qint32 StackSavedHeight = 0; // StackHeight while the stack list is collapsed
    bool StackCollapsed = false;
    bool SplitDragging = false; // shared by both splitters: one drag at a time
    qint32 SplitGrab = 0;       // pointer offset inside the splitter when the drag began

    // Window-wide state of the folder tree and the lists.
    static constexpr qint32 kSearchView = -128;
    static constexpr qint32 kDuplicatesView = -129;
    static constexpr qint32 kTableView = -130;
    // Folder shown in the chart list: 0 the root, kSearchView the search
    // view, kDuplicatesView the duplicates, kTableView a level of a table.
    qint32 CurrentFolder = 0;
    // Where the running drag began: 0 outside the program (or none), 1 chart
    // list, 2 stack list, 3 folder tree, 4 search results, 5 duplicates,
    // 6 a level of a table.
    qint16 DragSource = 0;
    QString DragNode;      // key of the tree node under the pointer at the last press; empty for none
    qint16 DragEffect = 0; // effect chosen at the last drag-over: 2 move, 1 copy

    // The user chose a tree node: the root or a folder lists its charts, the
    // search node shows the search view, the duplicates node the charts held
    // more than once. Also run by the new-folder command.
    void trvFolders_NodeClick(const QString& key);

    // Places every pane for the current size of the client area.
    void Layout();
    // One line of text in the status line, shown at once.
    void status(const QString& text);
    // Sets ListTitle (unless text is empty) and repaints the three title bars.
    void SetListTitle(const QString& text);

    // The area below the menu bar in which the panes are placed.
    QWidget* clientArea() const { return client_; }

    // Panes.
    ToolBarControl* tlbMain;
    TreeControl* trvFolders;
    PicturePanel* picTrSplit;
    PicturePanel* picListTitle;
    ListControl* lvwList;
    QGroupBox* frSearch;
    QLabel* lblCap;
    QLineEdit* txtSearchWord;
    QPushButton* cmdSearch;
    ListControl* lvwSResult;
    ListControl* lvwDuplicates;
    ListControl* lvwTable;
    PicturePanel* picBMVTitle;
    PicturePanel* picBMView;
    PicturePanel* picTmSplit;
    PicturePanel* picStTitle;
    ListControl* lvwTemp;
    PicturePanel* picStatus;
    // Over the status line while an import runs long, with its cancel button.
    ProgressDisplay* importProgress;

    // The file menu; items by their index, separators included.
    QMenuBar* menuBar;
    QMenu* mnuFile;
    QMap<int, QAction*> mifile;
    // The 難易度表 menu, and the popup menu of a table node; items by their index.
    QMenu* mnuTables;
    QMap<int, QAction*> mitables;
    QMenu* mTable;
    QMap<int, QAction*> mTbi;

    // Fetches the difficulty table at the address the user gave (a URL of
    // its page or header, a path or a file: URL) and, once it has come, keeps
    // it and shows it in the tree; the window goes on meanwhile.
    void addTable(const QString& address);
    const tables::TableShelf& tableShelf() const { return *shelf_; }

    // The popup menus of the folder tree, the chart list and the stack list;
    // items by their index, separators included.
    QMenu* mTree;
    QMap<int, QAction*> mTi;
    QMenu* mList;
    QMap<int, QAction*> mLi;
    QMenu* mStack;
    QMap<int, QAction*> mSti;
    QMap<int, QAction*> mSLi;

    // Fills the properties dialog with the focused chart of the chart list
    // on show (the duplicates, in their view) and shows it; nothing without
    // a focused chart.
    void ShowProperties();

    // Reads again the charts of a folder and its subfolders (the root: the
    // whole catalogue) while Esc and the toolbar's Stop may stop it, and
    // lists the view on show again; a beep while an import or a rescan runs.
    void rescanFolder(qint32 folder);
    // Esc, while a rescan runs.
    QAction* StopRescanKey = nullptr;
    // The properties dialog while it exists (from its first use until OK).
    Dialog* propertiesDialog() const;

    // The player's timers, calling back on the window's thread: the
    // scheduler's every 10 ms (notes keep firing while a menu or a dialog
    // holds the play loop up) and the playing status line every 200 ms.
    QTimer* SchedulerTimer = nullptr;
    QTimer* StatusTimer = nullptr;
    // Draws the note view of the play state into picBMView: the progress bar,
    // the lanes at the current time, the load queue; black before any chart.
    void DrawNoteView();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createPanes();
    void createSearchPanel();
    void createFileMenu();
    void createToolbar();
    void connectHandlers();
    void createTablesMenu();
    void installWindowSeams();

    void shutDown();
    void mifile_Click(int index);
    // The layout kept in the settings: restored before the window first
    // shows, kept at shutdown (windowmemory.cpp).
    void restoreLayout(const WindowSettings& saved);
    WindowSettings keptLayout() const;

    // Handlers of the folder tree, the three lists, the popup menus, the
    // search panel and the toolbar.
    void connectUserActions();
    void createPopupMenus();
    void trvFolders_KeyDown(int keyCode, int shift);
    void trvFolders_MouseUp(int button, int x, int y);
    void trvFolders_BeforeLabelEdit(const QString& key, bool* cancel);
    void trvFolders_AfterLabelEdit(const QString& key, const QString& newText, bool* cancel);
    void mTi_Click(int index);
    void deleteSelectedFolder();
    void showViewAfterFolderRemoval(const std::vector<qint32>& removedFolders);
    void makeNewFolder();
    void lvwList_KeyDown(int keyCode, int shift);
    void lvwTemp_KeyDown(int keyCode, int shift);
    void lvwSResult_KeyDown(int keyCode, int shift);
    void popUpAt(QMenu& menu, QWidget& list, int button, int x, int y);
    void mLi_Click(int index);
    void mSti_Click(int index);
    void removeSelectedCharts();
    void removeSelectedStackItems();
    void clearStack();
    void removeSelectedResults();
    // The duplicates view: the groups of charts of one md5 listed afresh,
    // and its charts removed from the catalogue (duplicates.cpp).
    void showDuplicates();
    void removeSelectedDuplicates();
    void lvwDuplicates_KeyDown(int keyCode, int shift);
    // The list of the view on show, and its catalogue: the chart list and
    // blist, or the duplicates.
    ListControl& shownChartList();
    clsBMSList& shownCatalogue();
    // Lists the folder or the duplicates on show again, after a change.
    void relistShownView();
    // Difficulty tables in the tree and the chart list (tablesview.cpp).
    void openTableShelf();
    void tableMenuClick(int index);
    bool isTableNode(const QString& key) const;
    void addTableNodes();
    // The table nodes made afresh after a table came, changed or went, and
    // the level on show listed again.
    void showTableNodes();
    void relistTableLevel();
    void tableNodeClick(const QString& key);
    void showTableLevel(size_t table, qsizetype level);
    // The table's chart that a row of the level on show names, when the
    // catalogue does not hold it; null for a row of the catalogue's.
    const tables::TableChart* missingTableChart(qint32 row, const tables::LoadedTable** table) const;
    QStringList tablePlacesOf(const ChartIdentity& identity) const;
    void playTableRow();
    void cmdSearch_Click();
    // Ctrl+F: the search view, with the word box ready for typing.
    void openSearchView();
    void tlbMain_ButtonClick(const QString& key);
    void newList();
    void openList();
    void showRootAfterReplacement();
    void saveList();
    void showOptions();
    // The search results and a running search follow every removal from blist.
    void blist_EntriesRemoved(const EntryRemoval& removal);

    // Left button only; the bar shows the shadow colour while it is dragged.
    void startSplitDrag(PicturePanel& bar, Qt::MouseButton button, int grab);
    void picTrSplit_MouseDown(Qt::MouseButton button, int x);
    void picTrSplit_MouseMove(int x);
    void picTrSplit_MouseUp(int x);
    void moveTrSplit(int x);
    void picTmSplit_MouseDown(Qt::MouseButton button, int y);
    void picTmSplit_MouseMove(int y);
    void picTmSplit_MouseUp(int y);
    void moveTmSplit(int y);
    void picStTitle_Click();

    void clearStatusLine();
    int toolbarHeight() const;

    // Dragging and dropping on the folder tree and the three lists: folders
    // and charts between them, files from outside, chart files out to other
    // programs (treedragdrop.cpp, listdragdrop.cpp, dropimport.cpp).
    void connectTreeAndListDragDrop();
    void showChartList();
    void trvFolders_MouseDown(int button, int shift, int x, int y);
    void trvFolders_DragStart(DragData* data, int* allowedEffects);
    void trvFolders_DragOver(int* effect, int shift, int x, int y, int state);
    void trvFolders_DragDrop(DragData* data, int* effect);
    void dropChartsOnFolder(qint32 target);
    void lvw_DragStart(qint16 source, ListControl* list, clsBMSList& catalogue, DragData* data,
                       int* allowedEffects);
    void lvw_DragOver(ListControl* list, int* effect, int shift);
    void lvwList_DragDrop(DragData* data, int* effect);
    void lvwTemp_DragDrop(DragData* data, int* effect);
    void dragComplete();
    void chooseDragEffect(int* effect, int shift);
    bool importingDrop() const;
    bool refuseDropWhileImporting();
    void importDroppedFiles(DragData* data, clsBMSList& catalogue, qint32 folder);
    void stopImports();
    // The catalogue's imports report their folders and charts to importProgress.
    void watchImportProgress(clsBMSList& catalogue);

    // Playing from the window: double clicks, Enter, the toolbar's Play and
    // Stop, the click on the note view, and the player's timers.
    void connectPlayerHandlers();
    // Plays the list's focused chart, read from the list's own catalogue.
    void playFocusedChart(ListControl& list, clsBMSList* catalogue);

    QWidget* client_;
    platform::Seams seamsBefore_;
    bool shutDownDone_ = false;
    // Each search gets a new number; a search that finds the number changed
    // after letting the window run has been replaced and stops.
    quint64 searchNumber_ = 0;
    bool searchCollecting_ = false;
    QPointer<Dialog> dialog_;
    std::unique_ptr<tables::TableShelf> shelf_;
    // The table and level on show in the table view, and the table's chart
    // of each of btable's entries (slot 0 unused).
    QUrl shownTable_;
    QString shownLevel_;
    std::vector<size_t> tableRowCharts_;
};
