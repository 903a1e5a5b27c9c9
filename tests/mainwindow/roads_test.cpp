// The roads a user takes through the real window, end to end: a chart pack
// that holds an archive is dropped from the file manager onto a folder, its
// folder opened, a chart played through the sound output, found by a word,
// copied onto the stack; the program is quit and started again, and the
// catalogue is there as it was. Two more: a pack whose names hold the ">" of
// the archive form, and a user who goes on working while a pack is walked.
#include "archive/modarcglobal.h"
#include "catalogue/bmslist.h"
#include "importfixtures.h"
#include "mainwindow/frmoption.h"
#include "packfixture.h"
#include "player/chart.h"
#include "player/samples.h"
#include "player/scheduler.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

const QString kTitle = QStringLiteral("invisible note test");
const QString kPack = QStringLiteral("echoless pack");
const QString kArchive = QStringLiteral("echoless pack/echoless archive.zip");
const QString kFolderChart = QStringLiteral("echoless pack/invisible/invisible.bms");

class RoadTest : public PackTest {
protected:
    // A pack as they come, of real charts: a song folder with a chart and
    // its keysounds, a second song without keysounds, and an archive holding
    // the first song again.
    void writePack() {
        const QByteArray chart = realFile(QStringLiteral("charts/angolmois/invisible.bms"));
        writeFiles(keysounds(QStringLiteral("echoless pack/invisible")) +
                   QList{testsupport::fileMember(kFolderChart, chart),
                         testsupport::fileMember(QStringLiteral("echoless pack/bar/bar.bms"),
                                                 realFile(QStringLiteral("charts/lunaticvibesf/bar.bms")))});
        writeFiles(keysounds(QStringLiteral("invisible")) +
                       QList{testsupport::fileMember(QStringLiteral("invisible/invisible.bms"), chart)},
                   kArchive);
    }

    QString archiveChart() const { return chartPath(kArchive) + QStringLiteral(">invisible/invisible.bms"); }

    // Where the walk files the pack: in a folder named after it, under the
    // folder it was dropped on. Checks the chart list's rows as the user sees
    // them: the archive's chart first, in blue.
    void openPackFolder(const QString& dropFolder) {
        pack = openFolder(dropFolder, kPack);
        ASSERT_FALSE(pack.isEmpty());
        ASSERT_EQ(window->CurrentFolder, clsBMSList::NumberOfKey(pack));
        ASSERT_EQ(window->lvwList->itemCount(), 3);
        EXPECT_EQ(rows(window->lvwList), (QStringList{kTitle, QStringLiteral("title"), kTitle}));
        const QStringList files{archiveChart(), chartPath(QStringLiteral("echoless pack/bar/bar.bms")),
                                chartPath(kFolderChart)};
        for (int row = 1; row <= 3; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(window->lvwList->subItemText(row, QStringLiteral("FILENAME")), files[row - 1]);
            EXPECT_EQ(window->lvwList->itemTextColor(row), row == 1 ? 0x0000FFu : ListView::kDefaultColor);
        }
        EXPECT_EQ(window->lvwList->subItemText(3, QStringLiteral("ARTIST")), QStringLiteral("echoless"));
        EXPECT_EQ(window->lvwList->subItemText(3, QStringLiteral("BPM")), QStringLiteral("180"));
    }

    // Plays through the sound output until the user's Stop after the first
    // note: the chart was read, its keysounds went into buffers, its first
    // note (sample 11 in measure 0) sounded, and Stop released the buffers.
    void checkPlayedAndStopped(const QString& chartFile) {
        ASSERT_NE(output, nullptr) << "OpenAL Soft opened no device";
        EXPECT_EQ(modBMPlay::chart.CurrentChart.FileName, chartFile);
        EXPECT_EQ(modBMPlay::chart.CurrentChart.Title, kTitle);
        ASSERT_FALSE(output->played.empty());
        EXPECT_EQ(output->played.front(), 0x11);
        EXPECT_NE(std::find(output->buffersMade.begin(), output->buffersMade.end(), 0x11),
                  output->buffersMade.end());
        EXPECT_EQ(completions(), 1);
        EXPECT_FALSE(modBMPlay::playback.Playing);
        EXPECT_EQ(
            std::count(modBMPlay::sound.SampleBuffer.begin(), modBMPlay::sound.SampleBuffer.end(), true), 0)
            << "Stop releases the keysounds";
        EXPECT_FALSE(window->SchedulerTimer->isActive());
    }

    // Opens the search view, types the word and presses Enter.
    void search(const QString& word) {
        click(QStringLiteral("sresult"));
        ASSERT_TRUE(window->txtSearchWord->isVisible());
        window->txtSearchWord->setFocus();
        QTest::keyClicks(window->txtSearchWord, word);
        QTest::keyClick(window->txtSearchWord, Qt::Key_Return);
        EXPECT_EQ(statuses.count(QStringLiteral("検索完了.")), 1);
    }

    // Quits in the way given, then checks that the process ended once, the
    // list file and the settings were written and the archive's extracted
    // files are gone.
    void quit(const std::function<void()>& how) {
        const QString scratch = modArcGlobal::ScratchFolder();
        how();
        ASSERT_EQ(exitCodes, std::vector<int>{0});
        EXPECT_TRUE(QFileInfo::exists(programFile(QStringLiteral("default.vsk"))));
        EXPECT_TRUE(QFileInfo::exists(programFile(QStringLiteral("vesk.ini"))));
        EXPECT_EQ(QDir(scratch).entryList(QDir::Files | QDir::Hidden), QStringList()) << qPrintable(scratch);
    }

    // The second start finds every folder, entry and value as the first
    // window held them, shows the pack's folder with the same rows, and an
    // empty stack, which is never kept.
    void checkFoundAsItWas(const CatalogueTables& before, const QString& dropFolder) {
        EXPECT_TRUE(boxes.empty()) << "the catalogue loaded without a word";
        EXPECT_EQ(window->blist->tables(), before);
        openPackFolder(dropFolder);
        EXPECT_EQ(window->lvwTemp->itemCount(), 0);
        EXPECT_EQ(window->btemp->lBMSsCount(), 0);
        EXPECT_TRUE(QFileInfo::exists(chartPath(kFolderChart))) << "the pack's files were never touched";
        EXPECT_TRUE(QFileInfo::exists(chartPath(kArchive)));
    }

    QString pack; // the tree node of the pack's folder
};

TEST_F(RoadTest, PackOntoANewFolderPlayedByDoubleClickFoundAndStackedFromTheResults) {
    ASSERT_NO_FATAL_FAILURE(writePack());

    // A folder of the user's own, through the tree's menu: named as typed.
    click(QStringLiteral("#0"));
    QTest::mouseClick(window->trvFolders->viewport(), Qt::RightButton, {}, nodePoint(QStringLiteral("#0")));
    ASSERT_TRUE(window->mTree->isVisible());
    QTest::mouseClick(window->mTree, Qt::LeftButton, {},
                      window->mTree->actionGeometry(window->mTi.value(100)).center());
    QLineEdit* editor = window->trvFolders->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "the new folder's name is typed at once";
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("BMS packs"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(window->blist->lDirCount(), 1);
    EXPECT_EQ(window->blist->sDirName(1), QStringLiteral("BMS packs"));

    dropFromFileManager(window->trvFolders, nodePoint(1), {kPack});
    EXPECT_EQ(QDir(sTempPath).entryList(QDir::Files | QDir::Hidden), QStringList())
        << "the archive's chart was read from a copy that is gone";
    ASSERT_NO_FATAL_FAILURE(openPackFolder(QStringLiteral("#1")));
    EXPECT_EQ(window->ListTitle, kPack);

    stopAfterNotes(1);
    doubleClickRow(*window->lvwList, 3);
    ASSERT_NO_FATAL_FAILURE(checkPlayedAndStopped(chartPath(kFolderChart)));
    EXPECT_EQ(output->buffersMade.size(), 3u) << "every keysound was loaded before the chart started";

    // Both copies of the chart turn up, in catalogue order, whatever the case typed.
    ASSERT_NO_FATAL_FAILURE(search(QStringLiteral("INVISIBLE")));
    ASSERT_EQ(rows(window->lvwSResult), (QStringList{kTitle, kTitle}));
    EXPECT_EQ(window->lvwSResult->subItemText(1, QStringLiteral("FILENAME")), archiveChart());
    EXPECT_EQ(window->lvwSResult->subItemText(2, QStringLiteral("FILENAME")), chartPath(kFolderChart));
    EXPECT_EQ(window->lvwSResult->itemTextColor(1), 0x0000FFu);

    clickRow(*window->lvwSResult, 2);
    ASSERT_NO_FATAL_FAILURE(dragToStack(window->lvwSResult));
    ASSERT_EQ(window->btemp->lBMSsCount(), 1);
    EXPECT_EQ(rows(window->lvwTemp), QStringList{kTitle});
    EXPECT_EQ(window->btemp->tables().entries[1].FileName, chartPath(kFolderChart));
    EXPECT_EQ(window->blist->lBMSsCount(), 3) << "the catalogue keeps what was copied";

    const CatalogueTables before = window->blist->tables();
    ASSERT_NO_FATAL_FAILURE(quit([this] { window->mifile.value(64)->trigger(); }));

    startAgain();
    ASSERT_NO_FATAL_FAILURE(checkFoundAsItWas(before, QStringLiteral("#1")));
    EXPECT_EQ(window->trvFolders->nodeText(QStringLiteral("#1")), QStringLiteral("BMS packs"));
}

TEST_F(RoadTest, PackOntoAnOldFolderItsArchiveChartPlayedWhileItsSoundsLoadAndStackedFromTheChartList) {
    // A user who has kept a catalogue for a while.
    writeSampleCatalogue(programFile(QStringLiteral("default.vsk")));
    startAgain();
    ASSERT_EQ(window->blist->lBMSsCount(), 4);
    const QString older = QStringLiteral("#2");
    ASSERT_EQ(window->trvFolders->nodeText(older), QStringLiteral("差分パック"));
    ASSERT_NO_FATAL_FAILURE(writePack());

    // Keysounds load while the chart plays, those of archives one at a time.
    QTimer::singleShot(0, window.get(), [] {
        auto* options = qobject_cast<frmOption*>(QApplication::activeModalWidget());
        ASSERT_NE(options, nullptr);
        for (QCheckBox* box : {options->chkOpts[0], options->chkOpts[1]})
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QTest::mouseClick(options->cmdOK, Qt::LeftButton);
    });
    clickToolButton(QStringLiteral("OPTION"));
    ASSERT_TRUE(RealtimeLoad);
    ASSERT_TRUE(ArcRealtimeLoad);

    window->trvFolders->expandAll(); // the old folder's node in sight
    dropFromFileManager(window->trvFolders, nodePoint(older), {kPack});
    ASSERT_NO_FATAL_FAILURE(openPackFolder(older));

    stopAfterNotes(1);
    clickRow(*window->lvwList, 1);
    QTest::keyClick(window->lvwList, Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(checkPlayedAndStopped(archiveChart()));
    EXPECT_EQ(modBMPlay::chart.SamplePrefix, archiveChart().chopped(QStringLiteral("invisible.bms").size()))
        << "the keysounds are taken out of the archive as they are needed";

    ASSERT_NO_FATAL_FAILURE(search(QStringLiteral("echoless")));
    EXPECT_EQ(rows(window->lvwSResult), (QStringList{kTitle, kTitle})) << "found by their artist";

    // Back to the pack's folder; the archive's chart goes onto the stack.
    click(pack);
    clickRow(*window->lvwList, 1);
    ASSERT_NO_FATAL_FAILURE(dragToStack(window->lvwList));
    ASSERT_EQ(window->btemp->lBMSsCount(), 1);
    EXPECT_EQ(window->btemp->tables().entries[1].FileName, archiveChart());
    EXPECT_EQ(window->lvwTemp->itemTextColor(1), 0x0000FFu);

    const CatalogueTables before = window->blist->tables();
    EXPECT_EQ(before.entryCount(), 7);
    ASSERT_NO_FATAL_FAILURE(quit([this] { window->close(); }));

    startAgain();
    ASSERT_NO_FATAL_FAILURE(checkFoundAsItWas(before, older));
    EXPECT_TRUE(RealtimeLoad) << "the options came back from the settings file";
    EXPECT_TRUE(ArcRealtimeLoad);
}

TEST_F(RoadTest, ChartOfAnArchiveWhoseFolderAndNameHoldTheArchiveMarkPlays) {
    // On Linux ">" may stand in any name, also before the one that marks the
    // archive form; the archive is the file that the path leads to.
    const QString pack = QStringLiteral("old > new #2");
    const QString archive = pack + QStringLiteral("/best > rest.zip");
    const QByteArray chart = realFile(QStringLiteral("charts/angolmois/invisible.bms"));
    ASSERT_NO_FATAL_FAILURE(
        writeFiles(keysounds(QStringLiteral("in > side")) +
                       QList{testsupport::fileMember(QStringLiteral("in > side/a > b.bms"), chart)},
                   archive));
    const qint32 x = folder(QStringLiteral("X"));
    dropFromFileManager(window->trvFolders, nodePoint(x), {pack});
    ASSERT_FALSE(openFolder(clsBMSList::KeyFor(x), pack).isEmpty());
    const QString chartFile = chartPath(archive) + QStringLiteral(">in > side/a > b.bms");
    ASSERT_EQ(window->lvwList->itemCount(), 1);
    EXPECT_EQ(window->lvwList->subItemText(1, QStringLiteral("FILENAME")), chartFile);
    EXPECT_EQ(window->lvwList->itemText(1), kTitle);

    for (const bool oneAtATime : {false, true}) {
        SCOPED_TRACE(oneAtATime ? "keysounds taken out one at a time" : "archive extracted whole");
        RealtimeLoad = ArcRealtimeLoad = oneAtATime;
        if (output) output->played.clear();
        statuses.clear();
        stopAfterNotes(1);
        doubleClickRow(*window->lvwList, 1);
        ASSERT_NO_FATAL_FAILURE(checkPlayedAndStopped(chartFile));
    }
}

TEST_F(RoadTest, UserWhoActsWhileASecondPackIsWalkedLosesNothing) {
    ASSERT_NO_FATAL_FAILURE(writePack());
    const qint32 x = folder(QStringLiteral("X"));
    dropFromFileManager(window->trvFolders, nodePoint(x), {kPack});
    ASSERT_NO_FATAL_FAILURE(openPackFolder(clsBMSList::KeyFor(x)));
    for (int song = 1; song <= 3; ++song)
        ASSERT_TRUE(testsupport::writeChart(chartPath(QStringLiteral("second/song%1/chart.bms").arg(song)),
                                            QStringLiteral("second %1").arg(song)));
    const CatalogueTables first = window->blist->tables();

    // As the walk reaches its second folder the user deletes the folder it
    // files into, renames it, empties and reopens the catalogue (each waits
    // for the walk, with a beep), and plays a chart of the first pack.
    const auto windowEvents = platform::seams().doEvents;
    int folderStarts = 0;
    std::vector<int> beepsAfterEach;
    platform::seams().doEvents = [&] {
        windowEvents();
        if (++folderStarts != 2) return;
        ASSERT_TRUE(window->blist->importRunning());
        window->trvFolders->selectNode(clsBMSList::KeyFor(x));
        window->activateWindow();
        for (const auto& [key, keys] : {std::pair{Qt::Key_Delete, Qt::KeyboardModifiers{}},
                                        std::pair{Qt::Key_F2, Qt::KeyboardModifiers{}},
                                        std::pair{Qt::Key_N, Qt::KeyboardModifiers{Qt::ControlModifier}},
                                        std::pair{Qt::Key_O, Qt::KeyboardModifiers{Qt::ControlModifier}}}) {
            QTest::keyClick(key == Qt::Key_Delete || key == Qt::Key_F2
                                ? static_cast<QWidget*>(window->trvFolders)
                                : window.get(),
                            key, keys);
            beepsAfterEach.push_back(beeps);
        }
        stopAfterNotes(1);
        doubleClickRow(*window->lvwList, 3);
    };
    dropFromFileManager(window->trvFolders, nodePoint(x), {QStringLiteral("second")});
    platform::seams().doEvents = windowEvents;

    EXPECT_EQ(beepsAfterEach, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(window->trvFolders->findChildren<QLineEdit*>().size(), 0) << "no name was being edited";
    ASSERT_NO_FATAL_FAILURE(checkPlayedAndStopped(chartPath(kFolderChart)));
    // The first pack's folders and charts are as they were; the second pack's
    // charts went into a folder of its name under X.
    const CatalogueTables& now = window->blist->tables();
    ASSERT_EQ(now.dirCount(), first.dirCount() + 1);
    ASSERT_EQ(now.entryCount(), first.entryCount() + 3);
    EXPECT_TRUE(std::equal(first.dirs.begin(), first.dirs.end(), now.dirs.begin()));
    EXPECT_TRUE(std::equal(first.entries.begin(), first.entries.end(), now.entries.begin()));
    const qint32 second = now.dirCount();
    EXPECT_EQ(now.dirs[size_t(second)], (DirData{QStringLiteral("second"), qint16(x)}));
    for (qint32 i = first.entryCount() + 1; i <= now.entryCount(); ++i)
        EXPECT_EQ(now.entries[size_t(i)].DirID, second) << i;
}

} // namespace
