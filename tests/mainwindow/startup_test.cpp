// Start-up and shutdown of the real window: what it shows, what it writes,
// and in which order.
#include "filebytes.h"
#include "readonlyfolder.h"
#include "windowfixture.h"

#include "catalogue/listfilecodec.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTimer>

namespace {

// Returns the column keys in the order they are shown. Both positions are 1-based: creation
// position p gives the key, and that key's display position d puts it at index d-1. For example,
// FILENAME is created ninth; dragged to display position 1, it lands at index 0.
QStringList displayOrder(const ListView& list) {
    QStringList keys(list.columnCount());
    for (int p = 1; p <= list.columnCount(); ++p) {
        const QString key = list.columnKey(p);
        keys[list.columnDisplayPosition(key) - 1] = key;
    }
    return keys;
}

// The order every list shows when no settings file names one.
const QStringList kDefaultOrder = {
    QStringLiteral("ARTIST"),   QStringLiteral("GENRE"),  QStringLiteral("TITLE"),
    QStringLiteral("BPM"),      QStringLiteral("PLAYER"), QStringLiteral("PLAYLEVEL"),
    QStringLiteral("PLAYRANK"), QStringLiteral("LENGTH"), QStringLiteral("FILENAME")};

using StartUpTest = WindowTest;

TEST_F(StartUpTest, FreshStartWarnsOnceAboutTheMissingListAndShowsTheFixedNodes) {
    start();
    // Only the missing-list warning appears; the settings file is absent too, but that raises
    // nothing.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.text, QStringLiteral("listfile ") +
                                         programFile(QStringLiteral("default.vsk")) +
                                         QStringLiteral("is not exist."));
    EXPECT_EQ(boxes[0].request.icon, platform::MsgIcon::Exclamation);
    EXPECT_TRUE(boxes[0].windowVisible) << "the list is loaded after the window is shown";

    // The three fixed top-level nodes, in this order, before any catalogue or table adds more.
    EXPECT_EQ(window->trvFolders->childKeys(QString()),
              (QStringList{QStringLiteral("#0"), QStringLiteral("sresult"), QStringLiteral("duplicates")}));
    EXPECT_EQ(window->trvFolders->nodeText(QStringLiteral("#0")), QStringLiteral("BMSルート"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("New list - vesk"));
    // 590 by 343 is also the size the fresh-start settings expect to find written at shutdown.
    EXPECT_EQ(window->size(), QSize(590, 343));
    EXPECT_EQ(window->ListTitle, QStringLiteral("vesk level 0"));
    // When the seam gives a folder, sTempPath takes it unchanged.
    EXPECT_EQ(sTempPath, platform::tempPath());
}

TEST_F(StartUpTest, WithoutAPrivateTemporaryFolderSaysSoOnceAndUsesNone) {
    writeSampleCatalogue(programFile(QStringLiteral("default.vsk")));
    // The seam returns an empty path, which start-up must treat as having no private temporary
    // folder.
    platform::seams().tempPath = [] { return QString(); };
    start();
    EXPECT_EQ(sTempPath, QString()) << "never the shared temporary folder";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.text,
              QStringLiteral("No private temporary folder could be made, so charts inside "
                             "archives cannot be read or played until vesk is started "
                             "again."));
    EXPECT_EQ(boxes[0].request.icon, platform::MsgIcon::Exclamation);
    EXPECT_TRUE(boxes[0].windowVisible);
}

TEST_F(StartUpTest, CataloguesAreBoundToTheirViews) {
    start();
    // All three catalogues must exist before their bindings are read, since the checks below
    // dereference them.
    ASSERT_TRUE(window->blist && window->btemp && window->bsresult);
    EXPECT_EQ(window->blist->oTreeView(), static_cast<TreeView*>(window->trvFolders));
    EXPECT_EQ(window->blist->oListView(), static_cast<ListView*>(window->lvwList));
    // The stack and search catalogues own only a list, with no tree.
    EXPECT_EQ(window->btemp->oTreeView(), nullptr);
    EXPECT_EQ(window->btemp->oListView(), static_cast<ListView*>(window->lvwTemp));
    EXPECT_EQ(window->bsresult->oTreeView(), nullptr);
    EXPECT_EQ(window->bsresult->oListView(), static_cast<ListView*>(window->lvwSResult));
    // With no settings file, every list shows the default order.
    for (const ListControl* list : {window->lvwList, window->lvwTemp, window->lvwSResult})
        EXPECT_EQ(displayOrder(*list), kDefaultOrder);
}

TEST_F(StartUpTest, SettingsAreReadBeforeTheListsLayOutTheirColumns) {
    // TITLE comes first, then the rest in default order, and three empty fields end the list.
    writeBytes(programFile(QStringLiteral("vesk.ini")), "[ListSettings]\r\nColumnHeaders=TITLE,ARTIST,GENRE,"
                                                        "BPM,PLAYER,PLAYLEVEL,PLAYRANK,LENGTH,FILENAME,,,\r\n"
                                                        "[kwo:01]\r\nRealtimeLoad=True\r\n");
    start();
    const QStringList creationOrder = {
        QStringLiteral("TITLE"),    QStringLiteral("ARTIST"), QStringLiteral("GENRE"),
        QStringLiteral("BPM"),      QStringLiteral("PLAYER"), QStringLiteral("PLAYLEVEL"),
        QStringLiteral("PLAYRANK"), QStringLiteral("LENGTH"), QStringLiteral("FILENAME")};
    // All three lists show the file's order, which holds only if the settings were loaded before
    // the columns were made.
    for (const ListControl* list : {window->lvwList, window->lvwTemp, window->lvwSResult})
        EXPECT_EQ(displayOrder(*list), creationOrder);
    EXPECT_TRUE(RealtimeLoad);
    // The file names only RealtimeLoad, so ArcRealtimeLoad keeps its cleared value.
    EXPECT_FALSE(ArcRealtimeLoad);
}

TEST_F(StartUpTest, LoadedCatalogueShowsItsFoldersAndNoMessage) {
    writeSampleCatalogue(programFile(QStringLiteral("default.vsk")));
    start();
    // A readable default list raises no message at all.
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(window->trvFolders->childKeys(QStringLiteral("#0")), QStringList{QStringLiteral("#1")});
    EXPECT_EQ(window->trvFolders->nodeText(QStringLiteral("#1")), QStringLiteral("収録曲"));
    EXPECT_EQ(window->trvFolders->childKeys(QStringLiteral("#1")), QStringList{QStringLiteral("#2")});
    EXPECT_EQ(window->trvFolders->nodeText(QStringLiteral("#2")), QStringLiteral("差分パック"));
    // The chart list stays empty until a folder is shown.
    EXPECT_EQ(window->lvwList->itemCount(), 0);
    // Showing folder 1 fills the list with its three charts; item 1 is the first chart's title.
    window->blist->ExpandList(1);
    EXPECT_EQ(window->lvwList->itemCount(), 3);
    EXPECT_EQ(window->lvwList->itemText(1), QStringLiteral("星の降る夜に"));
}

// Qt's warnings while the window is made, started, resized and closed. They
// go to the console of every user, so there must be none to hide real ones.
class QuietStartTest : public WindowTest {
protected:
    // Static because qInstallMessageHandler takes a plain function pointer, which cannot capture
    // the fixture.
    static inline QStringList warnings;

    static void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
        // The offscreen platform that tests run on has no window manager to
        // hand the window's size limits to, and says so; desktop platforms do not.
        if (text == QStringLiteral("This plugin does not support propagateSizeHints()")) return;
        // Debug and info messages pass; only warnings and critical messages are counted.
        if (type == QtWarningMsg || type == QtCriticalMsg) warnings.append(text);
    }

    void SetUp() override {
        warnings.clear();
        // Installed before WindowTest::SetUp makes the window, so warnings from start-up are
        // caught. The previous handler is kept so it can be restored.
        previousHandler = qInstallMessageHandler(recordWarning);
        WindowTest::SetUp();
    }

    void TearDown() override {
        // The window is torn down before the old handler goes back, so warnings from shutdown are
        // caught too.
        WindowTest::TearDown();
        qInstallMessageHandler(previousHandler);
    }

    QtMessageHandler previousHandler = nullptr;
};

TEST_F(QuietStartTest, WindowStartsAndEndsWithoutAWarning) {
    writeSampleCatalogue(programFile(QStringLiteral("default.vsk")));
    start();
    // A resize while running, so warnings from laying out a smaller window would be caught.
    window->resize(300, 120);
    QCoreApplication::processEvents();
    window->status(QStringLiteral("読み込み完了(3ms)"));
    window->close();
    // Closing must end the process exactly once before the warnings are judged.
    ASSERT_EQ(exitCodes.size(), 1u);
    EXPECT_EQ(warnings, QStringList());
}

// ---- shutdown ------------------------------------------------------------

// The settings of a fresh start: the default columns and toggles, and the
// window's first layout where the desktop placed it.
QByteArray defaultSettings(const QPoint& place) {
    // place comes from the caller because the desktop chooses it; the test cannot know it in
    // advance.
    const QByteArray window = "[Window]\r\nLeft=" + QByteArray::number(place.x()) +
                              "\r\nTop=" + QByteArray::number(place.y()) +
                              "\r\nWidth=590\r\nHeight=343\r\nMaximized=False\r\n"
                              "TreeWidth=144\r\nStackHeight=100\r\nStackCollapsed=False\r\n";
    // The three sections come in the order SaveSettings writes them, with CR LF endings.
    return "[ListSettings]\r\n"
           "ColumnHeaders=ARTIST,GENRE,TITLE,BPM,PLAYER,PLAYLEVEL,PLAYRANK,LENGTH,FILENAME,,,\r\n"
           "[kwo:01]\r\nRealtimeLoad=False\r\nArcRealtimeLoad=False\r\n" +
           window;
}

// One way of ending the program, applied to the started window.
struct CloseCase {
    const char* name;
    std::function<void(frmMain&)> close;
};

class ShutdownTest : public WindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ShutdownTest, SavesListScratchColumnsSettingsThenEndsOnce) {
    start();
    const QString list = programFile(QStringLiteral("default.vsk"));
    const QString ini = programFile(QStringLiteral("vesk.ini"));
    // What exists when the scratch folder is cleaned and when the process ends
    // tells the order of the steps.
    bool listSavedBeforeCleaning = false;
    // This starts true and listSavedBeforeCleaning starts false, so both checks below fail if the
    // cleaning status never arrives.
    bool settingsWrittenBeforeCleaning = true;
    // The status hook sees messages as they happen; at the cleaning message it notes which files
    // already exist.
    onStatus = [&](const QString& text) {
        if (text == QStringLiteral("Cleaning up Temprary directory...")) {
            listSavedBeforeCleaning = QFile::exists(list);
            settingsWrittenBeforeCleaning = QFile::exists(ini);
        }
    };
    QByteArray settingsAtExit;
    qint64 listSizeAtExit = -1;
    // Taken before closing, since the saved Left and Top must match where the window stood.
    const QPoint place = window->geometry().topLeft();
    // Captures the settings bytes and the list size at exit. A settings file that is absent
    // compares as empty.
    onExit = [&] {
        settingsAtExit = QFile::exists(ini) ? readBytes(ini) : QByteArray();
        listSizeAtExit = QFileInfo(list).size();
    };
    // Cleared so that the first status checked below is the first one of shutdown.
    statuses.clear();

    GetParam().close(*window);

    // Exactly one exit, with code 0.
    ASSERT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_TRUE(listSavedBeforeCleaning);
    // Traced order: the list is saved, the scratch folder is cleaned, the settings are written,
    // then the process exits.
    EXPECT_FALSE(settingsWrittenBeforeCleaning);
    EXPECT_EQ(listSizeAtExit, 214) << "an empty catalogue";
    EXPECT_EQ(settingsAtExit, defaultSettings(place));
    EXPECT_EQ(statuses.first(), QStringLiteral("保存しています..."));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Cleaning up Temprary directory...")));
    // Shutdown itself adds no box.
    EXPECT_EQ(boxes.size(), 1u) << "only the warning of the fresh start";

    // Every other way of closing finds the work done.
    window->close();
    window->mifile.value(64)->trigger();
    // Neither the second close nor the quit item may end the process again.
    EXPECT_EQ(exitCodes.size(), 1u);
}

// Queues quit and then runs the event loop. exec returns once quit has run, so the window meets an
// application-wide quit rather than a close of its own.
void quitApplication(frmMain&) {
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

INSTANTIATE_TEST_SUITE_P(Ways, ShutdownTest,
                         ::testing::Values(CloseCase{"CloseBox", [](frmMain& w) { w.close(); }},
                                           CloseCase{"FileMenuQuit",
                                                     [](frmMain& w) { w.mifile.value(64)->trigger(); }},
                                           CloseCase{"ApplicationQuits", quitApplication}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUpTest, ShutdownRecordsTheColumnOrderTheUserMade) {
    writeSampleCatalogue(programFile(QStringLiteral("default.vsk")));
    start();
    // The user drags the Filename header to the front.
    window->lvwList->setColumnDisplayPosition(QStringLiteral("FILENAME"), 1);
    window->close();
    ASSERT_EQ(exitCodes.size(), 1u);
    // FILENAME comes first, the others keep their relative order, and the three empty fields still
    // follow.
    EXPECT_TRUE(
        readBytes(programFile(QStringLiteral("vesk.ini")))
            .contains(
                "ColumnHeaders=FILENAME,ARTIST,GENRE,TITLE,BPM,PLAYER,PLAYLEVEL,PLAYRANK,LENGTH,,,\r\n"));
    // The catalogue went back to its file as it came.
    clsBMSList reloaded;
    // Loaded the way start-up reads it; the counts are those of the sample catalogue written
    // above.
    ASSERT_TRUE(reloaded.ListLoad(programFile(QStringLiteral("default.vsk")), true));
    EXPECT_EQ(reloaded.lDirCount(), 2);
    EXPECT_EQ(reloaded.lBMSsCount(), 4);
}

TEST_F(StartUpTest, ReadOnlyProgramFolderReportsTheListSaveAndLosesNothing) {
    writeSampleCatalogue(programFile(QStringLiteral("default.vsk")));
    // Kept to compare byte for byte after the failed save.
    const QByteArray list = readBytes(programFile(QStringLiteral("default.vsk")));
    const QByteArray settings = "[kwo:01]\r\nRealtimeLoad=True\r\n";
    writeBytes(programFile(QStringLiteral("vesk.ini")), settings);
    start();
    ASSERT_TRUE(boxes.empty());
    {
        ReadOnlyFolder guard(folder.path());
        QFile probe(programFile(QStringLiteral("probe")));
        // If the folder accepted files, the save would succeed and the test would prove nothing.
        ASSERT_FALSE(probe.open(QIODevice::WriteOnly)) << "the folder must refuse new files for this test";
        window->blist->ListClear(); // what the save would have written
        window->close();
    }
    ASSERT_EQ(exitCodes.size(), 1u);
    // The list save says so; the settings fail in silence.
    ASSERT_EQ(boxes.size(), 1u);
    // Only the list save reports; the settings save fails without a box.
    EXPECT_EQ(boxes[0].request.text, QStringLiteral("an error occured in list saving process!"));
    // The cleared catalogue never reached the file.
    EXPECT_EQ(readBytes(programFile(QStringLiteral("default.vsk"))), list);
    EXPECT_EQ(readBytes(programFile(QStringLiteral("vesk.ini"))), settings);
}

// A default list that exists but cannot be read: over the loader's size limit,
// which stops root as well. Sparse, so it costs no disk.
void makeUnreadable(const QString& path) {
    writeSampleCatalogue(path);
    QFile file(path);
    // One byte over the loader's limit.
    ASSERT_TRUE(file.resize(listfile::kMaxFileBytes + 1));
}

TEST_F(StartUpTest, UnreadableListIsMovedAsideAndQuittingLeavesItAlone) {
    const QString list = programFile(QStringLiteral("default.vsk"));
    makeUnreadable(list);
    start();
    ASSERT_EQ(boxes.size(), 1u);
    // The moved-aside name is the list's path with .unreadable appended, and the box text ends
    // with it and a full stop.
    const QString aside = list + QStringLiteral(".unreadable");
    EXPECT_TRUE(boxes[0].request.text.endsWith(aside + QLatin1Char('.')))
        << boxes[0].request.text.toStdString();
    // Quitting saves the fresh empty catalogue under the original name and leaves the moved file
    // untouched.
    window->close();
    ASSERT_EQ(exitCodes.size(), 1u);
    // Closing adds no box, since the list could be saved.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(QFileInfo(aside).size(), listfile::kMaxFileBytes + 1) << "the user's file, as it was";
    EXPECT_EQ(QFileInfo(list).size(), 214) << "the empty catalogue, in a file of its own";
}

TEST_F(StartUpTest, UnreadableListThatCannotBeMovedIsNotSavedOverAtQuit) {
    const QString list = programFile(QStringLiteral("default.vsk"));
    makeUnreadable(list);
    // Writes .unreadable, then .unreadable-2 through .unreadable-100, so the list cannot be moved
    // aside under any of these names.
    for (int n = 1; n <= 100; ++n)
        writeBytes(list + QStringLiteral(".unreadable") + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)),
                   "taken");
    start();
    ASSERT_EQ(boxes.size(), 1u);
    window->close();
    ASSERT_EQ(exitCodes.size(), 1u) << "the close is never refused";
    ASSERT_EQ(boxes.size(), 2u);
    // The second box names the list and says it was not saved over.
    EXPECT_TRUE(boxes[1].request.text.startsWith(QStringLiteral("The list is not saved: ") + list));
    // The oversize file stays exactly as the user had it.
    EXPECT_EQ(QFileInfo(list).size(), listfile::kMaxFileBytes + 1);
    EXPECT_TRUE(QFile::exists(programFile(QStringLiteral("vesk.ini"))))
        << "the settings are written all the same";
}

// ---- menu, toolbar, icon -------------------------------------------------

TEST_F(StartUpTest, FileMenuHasEveryItem) {
    // Each row gives the key in mifile, the caption, the shortcut, the enabled state and whether
    // the item is a separator. Rows are listed in menu order.
    const struct {
        int index;
        QString caption;
        QKeySequence shortcut;
        bool enabled;
        bool separator;
    } expected[] = {
        {0, QStringLiteral("新規作成(&N)"), QKeySequence(Qt::CTRL | Qt::Key_N), true, false},
        {1, QStringLiteral("開く(&O)..."), QKeySequence(Qt::CTRL | Qt::Key_O), true, false},
        {2, QStringLiteral("上書き保存(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S), true, false},
        {3, QStringLiteral("名前を付けて保存(&A)..."), QKeySequence(), false, false},
        {4, QString(), QKeySequence(), true, true},
        {16, QStringLiteral("インポート"), QKeySequence(), false, false},
        {17, QStringLiteral("エクスポート"), QKeySequence(), false, false},
        {18, QString(), QKeySequence(), true, true},
        {20, QStringLiteral("すべて再スキャン(&R)"), QKeySequence(), true, false},
        {21, QString(), QKeySequence(), true, true},
        {64, QStringLiteral("終了(&Q)"), QKeySequence(), true, false},
    };
    EXPECT_EQ(window->mnuFile->title(), QStringLiteral("ファイル(&F)"));
    // mifile holds exactly these keys and the menu exactly these actions, with no extras in
    // either.
    ASSERT_EQ(window->mifile.size(), qsizetype(std::size(expected)));
    ASSERT_EQ(window->mnuFile->actions().size(), qsizetype(std::size(expected)));
    int position = 0;
    for (const auto& item : expected) {
        SCOPED_TRACE(item.index);
        // mifile is keyed by these sparse indexes, not by position, yet the menu must show them in
        // ascending key order.
        QAction* action = window->mifile.value(item.index);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(window->mnuFile->actions().at(position++), action) << "menu order";
        EXPECT_EQ(action->isSeparator(), item.separator);
        // A separator's text is not compared.
        if (!item.separator) {
            EXPECT_EQ(action->text(), item.caption);
        }
        EXPECT_EQ(action->shortcut(), item.shortcut);
        EXPECT_EQ(action->isEnabled(), item.enabled);
    }
}

TEST_F(StartUpTest, ToolbarHasItsSixButtons) {
    const QStringList keys = {QStringLiteral("NEW"),  QStringLiteral("LOAD"),     QStringLiteral("SAVE"),
                              QStringLiteral("PLAY"), QStringLiteral("PLAYSTOP"), QStringLiteral("OPTION")};
    ASSERT_EQ(window->tlbMain->buttonCount(), 6);
    // Toolbar positions are 1-based, so position p holds keys[p - 1].
    for (int p = 1; p <= 6; ++p)
        EXPECT_EQ(window->tlbMain->buttonKey(p), keys[p - 1]);
    EXPECT_EQ(window->tlbMain->button(QStringLiteral("PLAY"))->toolTip(),
              QStringLiteral("選択された曲の再生"));
    EXPECT_EQ(window->tlbMain->button(QStringLiteral("LOAD"))->text(), QStringLiteral("リストを開く"));
    EXPECT_FALSE(window->tlbMain->button(QStringLiteral("NEW"))->icon().isNull());
}

TEST_F(StartUpTest, WindowCarriesTheApplicationIcon) {
    ASSERT_FALSE(QIcon(QStringLiteral(":/icons/vesk.png")).isNull()) << "the icon is compiled in";
    EXPECT_FALSE(window->windowIcon().isNull());
    // Compared as images rendered at 64 pixels, since two QIcon objects cannot be compared by
    // content.
    EXPECT_EQ(window->windowIcon().pixmap(64).toImage(),
              QIcon(QStringLiteral(":/icons/vesk.png")).pixmap(64).toImage());
    // What is compiled in is the file this build rendered, not a copy kept elsewhere.
    const QByteArray rendered = readBytes(QStringLiteral(VESK_WINDOW_ICON));
    ASSERT_FALSE(rendered.isEmpty()) << VESK_WINDOW_ICON;
    EXPECT_EQ(readBytes(QStringLiteral(":/icons/vesk.png")), rendered);
}

} // namespace
