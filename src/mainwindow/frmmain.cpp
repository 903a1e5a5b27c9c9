// The main window's panes, menu and toolbar, and how their events reach the
// window's handlers.
#include "mainwindow/frmmain.h"

#include "catalogue/bmslist.h"
#include "controls/listcontrol.h"
#include "controls/pictures.h"
#include "controls/toolbarcontrol.h"
#include "controls/treecontrol.h"
#include "mainwindow/drawing.h"
#include "mainwindow/fonts.h"
#include "mainwindow/picturepanel.h"
#include "support/globals.h"
#include "mainwindow/progressdisplay.h"
#include "tables/tableshelf.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>

// Resources of a static library are registered by hand; outside any namespace.
static void initResources() {
    Q_INIT_RESOURCE(vesk);
}

namespace {

// 8850 x 5145 twips at 15 twips a pixel.
constexpr QSize kFirstSize(590, 343);
// 2160 twips: where the vertical splitter sits when the window is created.
constexpr int kFirstSplitterX = 144;
constexpr int kSplitterThickness = 4;
constexpr int kTitleHeight = 16;
constexpr int kStatusHeight = 18;
constexpr int kNoteViewWidth = 120;

struct MenuItem {
    int index;
    const char* caption; // translated in frmMain's context; empty: a separator
    QKeySequence::StandardKey shortcut;
    bool enabled;
};

const MenuItem kFileMenu[] = {
    {0, QT_TRANSLATE_NOOP("frmMain", "新規作成(&N)"), QKeySequence::New, true},
    {1, QT_TRANSLATE_NOOP("frmMain", "開く(&O)..."), QKeySequence::Open, true},
    {2, QT_TRANSLATE_NOOP("frmMain", "上書き保存(&S)"), QKeySequence::Save, true},
    {3, QT_TRANSLATE_NOOP("frmMain", "名前を付けて保存(&A)..."), QKeySequence::UnknownKey, false},
    {4, "", QKeySequence::UnknownKey, true},
    {16, QT_TRANSLATE_NOOP("frmMain", "インポート"), QKeySequence::UnknownKey, false},
    {17, QT_TRANSLATE_NOOP("frmMain", "エクスポート"), QKeySequence::UnknownKey, false},
    {18, "", QKeySequence::UnknownKey, true},
    {20, QT_TRANSLATE_NOOP("frmMain", "すべて再スキャン(&R)"), QKeySequence::UnknownKey, true},
    {21, "", QKeySequence::UnknownKey, true},
    {64, QT_TRANSLATE_NOOP("frmMain", "終了(&Q)"), QKeySequence::UnknownKey, true},
};

constexpr int kQuitItem = 64;

struct ToolButton {
    const char16_t* key;
    const char16_t* picture;
    const char* description; // both translated in frmMain's context
    const char* toolTip;
    bool gapAfter;
};

// Every button says what it does when the pointer rests on it.
const ToolButton kToolButtons[] = {
    {u"NEW", u"NEW", QT_TRANSLATE_NOOP("frmMain", "新規作成"),
     QT_TRANSLATE_NOOP("frmMain", "リストの新規作成"), false},
    {u"LOAD", u"OPEN", QT_TRANSLATE_NOOP("frmMain", "リストを開く"),
     QT_TRANSLATE_NOOP("frmMain", "リストを開く"), false},
    {u"SAVE", u"SAVE", QT_TRANSLATE_NOOP("frmMain", "リストを保存"),
     QT_TRANSLATE_NOOP("frmMain", "リストを保存"), true},
    {u"PLAY", u"PLAY", QT_TRANSLATE_NOOP("frmMain", "再生"),
     QT_TRANSLATE_NOOP("frmMain", "選択された曲の再生"), false},
    {u"PLAYSTOP", u"PLAYSTOP", QT_TRANSLATE_NOOP("frmMain", "停止"),
     QT_TRANSLATE_NOOP("frmMain", "現在演奏中のBMSを停止"), true},
    {u"OPTION", u"OPTION", QT_TRANSLATE_NOOP("frmMain", "設定"),
     QT_TRANSLATE_NOOP("frmMain", "オプションの設定"), false},
};

QString text(const char16_t* s) {
    return QString::fromUtf16(s);
}

PicturePanel* makePanel(QWidget* parent, const QRect& geometry) {
    auto* panel = new PicturePanel(parent);
    panel->setGeometry(geometry);
    return panel;
}

void endAtOnce(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace

frmMain::frmMain(QWidget* parent)
    : QWidget(parent)
    , endProcess(endAtOnce) {
    initResources();
    setWindowTitle(tr("New list - vesk"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/vesk.png")));
    setFont(uifonts::japanese(9));

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    menuBar = new QMenuBar(this);
    frame->setMenuBar(menuBar);
    client_ = new QWidget(this);
    frame->addWidget(client_);

    createFileMenu();
    createTablesMenu();
    createToolbar();
    createPanes();
    connectHandlers();
    // Every size change of the client area places the panes again.
    client_->installEventFilter(this);
    installWindowSeams();
    resize(kFirstSize);
}

frmMain::~frmMain() {
    // The status line and the message boxes go away with the window.
    platform::seams() = seamsBefore_;
}

void frmMain::createFileMenu() {
    mnuFile = menuBar->addMenu(tr("ファイル(&F)"));
    for (const MenuItem& item : kFileMenu) {
        QAction* action =
            *item.caption == '\0' ? mnuFile->addSeparator() : mnuFile->addAction(tr(item.caption));
        action->setShortcut(item.shortcut);
        action->setEnabled(item.enabled);
        connect(action, &QAction::triggered, this, [this, index = item.index] { mifile_Click(index); });
        mifile.insert(item.index, action);
    }
}

void frmMain::createToolbar() {
    tlbMain = new ToolBarControl(pictures::toolbarImages(), client_);
    for (const ToolButton& button : kToolButtons) {
        tlbMain->addButton(text(button.key), text(button.picture), tr(button.description),
                           tr(button.toolTip));
        if (button.gapAfter) tlbMain->addGap();
    }
}

void frmMain::createPanes() {
    trvFolders = new TreeControl(pictures::folderImages(), client_);

    picTrSplit = makePanel(client_, QRect(kFirstSplitterX, 0, kSplitterThickness, 0));
    picTrSplit->setCursor(Qt::SizeHorCursor);
    picTrSplit->setBackColor(systemColor(*picTrSplit, SystemColor::ButtonFace));

    picListTitle = makePanel(client_, QRect(0, 0, 0, kTitleHeight));

    // The chart list appears with the first layout. It and the search results
    // sort by their column headers; the stack list keeps the order of the picks.
    lvwList = new ListControl(client_);
    lvwList->hide();
    lvwList->keepSortIn(&ChartListSort);

    createSearchPanel();

    picBMVTitle = makePanel(client_, QRect(0, 0, kNoteViewWidth, kTitleHeight));
    picBMView = makePanel(client_, QRect(0, 0, kNoteViewWidth, 0));
    picBMView->setBackColor(Qt::black);

    picTmSplit = makePanel(client_, QRect(0, 0, 0, kSplitterThickness));
    picTmSplit->setCursor(Qt::SizeVerCursor);
    picTmSplit->setBackColor(systemColor(*picTmSplit, SystemColor::ButtonFace));

    picStTitle = makePanel(client_, QRect(0, 0, 0, kTitleHeight));
    lvwTemp = new ListControl(client_);
    picStatus = makePanel(client_, QRect(0, 0, 0, kStatusHeight));
    importProgress = new ProgressDisplay(client_);
}

void frmMain::createSearchPanel() {
    // Hidden until the user opens the search view; the layout only stretches the
    // panel, the places inside it are fixed. They are counted from the frame's
    // line, which here runs below the caption rather than through its middle.
    frSearch = new QGroupBox(tr("検索条件"), client_);
    frSearch->hide();
    const int below = QFontMetrics(frSearch->font()).height() / 2;
    lblCap = new QLabel(tr("検索語句(&W):"), frSearch);
    lblCap->move(8, 16 + below);
    txtSearchWord = new QLineEdit(frSearch);
    txtSearchWord->setGeometry(80, 13 + below, 297, 18);
    lblCap->setBuddy(txtSearchWord);
    cmdSearch = new QPushButton(tr("Search(&S)"), frSearch);
    cmdSearch->setGeometry(304, 32 + below, 73, 25);
    cmdSearch->setDefault(true);

    lvwSResult = new ListControl(client_);
    lvwSResult->hide();
    lvwSResult->keepSortIn(&ResultListSort);
    // In the chart list's place while the duplicates view is on show.
    lvwDuplicates = new ListControl(client_);
    lvwDuplicates->hide();
    // In the chart list's place while a level of a difficulty table is on show.
    lvwTable = new ListControl(client_);
    lvwTable->hide();
}

void frmMain::connectHandlers() {
    connectTreeAndListDragDrop();
    connect(picTrSplit, &PicturePanel::mouseDown, this,
            [this](Qt::MouseButton button, int x, int) { picTrSplit_MouseDown(button, x); });
    connect(picTrSplit, &PicturePanel::mouseMove, this,
            [this](Qt::MouseButtons, int x, int) { picTrSplit_MouseMove(x); });
    connect(picTrSplit, &PicturePanel::mouseUp, this,
            [this](Qt::MouseButton, int x, int) { picTrSplit_MouseUp(x); });
    connect(picTmSplit, &PicturePanel::mouseDown, this,
            [this](Qt::MouseButton button, int, int y) { picTmSplit_MouseDown(button, y); });
    connect(picTmSplit, &PicturePanel::mouseMove, this,
            [this](Qt::MouseButtons, int, int y) { picTmSplit_MouseMove(y); });
    connect(picTmSplit, &PicturePanel::mouseUp, this,
            [this](Qt::MouseButton, int, int y) { picTmSplit_MouseUp(y); });
    connect(picStTitle, &PicturePanel::click, this, &frmMain::picStTitle_Click);
    connectUserActions();
    connectPlayerHandlers();

    // A desktop session that ends closes the window the same way as its close
    // box (which also stops a running import, so that what it found is
    // saved); an application asked to quit has left its event loop and runs
    // the shutdown itself.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { close(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &frmMain::shutDown);
}

void frmMain::mifile_Click(int index) {
    switch (index) {
    case 0:
        newList();
        break;
    case 1:
        openList();
        break;
    case 2:
        saveList();
        break;
    case 20:
        rescanFolder(0);
        break;
    case kQuitItem:
        close();
        break;
    default:
        break;
    }
}

void frmMain::closeEvent(QCloseEvent* event) {
    // The close is never refused.
    shutDown();
    event->accept();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) Layout();
    return QWidget::eventFilter(watched, event);
}

int frmMain::toolbarHeight() const {
    return tlbMain->barHeight();
}
