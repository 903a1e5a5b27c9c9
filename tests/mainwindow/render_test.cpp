// Pictures of what a user sees, written as PNG files beside the test program
// so anyone can look at them: the window with a loaded catalogue, and the
// window while a chart of an imported pack plays (the README shows that one).
#include "mainwindow/fonts.h"
#include "packfixture.h"
#include "player/noteview.h"
#include "player/scheduler.h"
#include "support/cp932.h"
#include "windowfixture.h"

#include <QDir>
#include <QFontInfo>
#include <QRawFont>

namespace {

using RenderTest = WindowTest;

void saveBesideTheTest(const QImage& picture, const QString& name) {
    const QString path = QDir(QStringLiteral(VESK_TEST_OUTPUT_DIR)).filePath(name);
    ASSERT_TRUE(picture.save(path)) << path.toStdString();
    std::printf("window picture: %s\n", qPrintable(path));
}

TEST_F(RenderTest, JapaneseTextsHaveGlyphsInTheWindowFont) {
    // Boxes would show wherever the chosen font has no glyph.
    const QString texts =
        QStringLiteral("スタックリストノートビュー検索条件語句ファイル新規作成開く上書き保存名前を付けて"
                       "インポートエクスポート終了BMSルート結果収録曲差分パック星の降る夜にﾐﾗｸﾙ☆紅蓮弓矢");
    for (const QFont& font : {uifonts::japanese(9), uifonts::japanese(9, true), window->font()}) {
        const QRawFont raw = QRawFont::fromFont(font);
        ASSERT_TRUE(raw.isValid());
        for (const QChar ch : texts)
            EXPECT_TRUE(raw.supportsCharacter(ch))
                << QString(ch).toStdString() << " in " << raw.familyName().toStdString();
    }
    EXPECT_TRUE(QFontInfo(uifonts::japanese(9)).family().contains(QStringLiteral("CJK JP")))
        << QFontInfo(uifonts::japanese(9)).family().toStdString();
}

TEST_F(RenderTest, WindowWithALoadedCatalogueToPng) {
    writeSampleCatalogue(programFile(QStringLiteral("default.vsk")));
    start();
    ASSERT_TRUE(boxes.empty());
    window->trvFolders->setNodeExpanded(QStringLiteral("#0"), true);
    window->trvFolders->setNodeExpanded(QStringLiteral("#1"), true);
    window->trvFolders->selectNode(QStringLiteral("#1"));
    window->blist->ExpandList(1);
    window->SetListTitle(window->trvFolders->nodeText(QStringLiteral("#1")));
    window->btemp->ListAddtData(0); // tBMSData is blank: a stack entry without texts
    window->btemp->ExpandList(0);
    window->resize(800, 450);
    QCoreApplication::processEvents();
    window->status(QStringLiteral("読み込み完了(3ms) ステータス表示"));

    const QImage shot = window->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(800, 450) * window->devicePixelRatio());
    ASSERT_NO_FATAL_FAILURE(saveBesideTheTest(shot, QStringLiteral("frmmain.png")));

    // The picture holds the panes as placed: the black note view at the right edge.
    const QPoint noteView = window->picBMView->mapTo(window.get(), QPoint(60, 60));
    EXPECT_EQ(shot.pixelColor(noteView), QColor(Qt::black));
    EXPECT_EQ(window->lvwList->itemCount(), 3);
}

// The picture the README shows: a pack of code-page-932 charts with
// Japanese headers and an archive, imported by a drop, its folder open and
// one chart playing through the real sound output with the note view
// following it. Written as vesk-window.png beside the test program.
class ScreenshotTest : public PackTest {
protected:
    struct Song {
        const char16_t* title;
        const char16_t* artist;
        const char16_t* genre;
        int bpm;
        int level;
        QString file; // in the pack folder, or in the archive
        bool inArchive;
    };

    // Four measures over the seven keys and the scratch, playing the three
    // OLPC keysounds in turn, with a long note on the sixth key and a tempo
    // change at the third measure, in a chart whose headers are code page
    // 932 text as Japanese charts have them.
    static QByteArray japaneseChart(const Song& song) {
        QByteArray text = "#PLAYER 1\r\n#GENRE " + cp932::encode(QString::fromUtf16(song.genre)) +
                          "\r\n#TITLE " + cp932::encode(QString::fromUtf16(song.title)) + "\r\n#ARTIST " +
                          cp932::encode(QString::fromUtf16(song.artist)) + "\r\n#BPM " +
                          QByteArray::number(song.bpm) + "\r\n#PLAYLEVEL " + QByteArray::number(song.level) +
                          "\r\n#RANK 2\r\n#WAV01 tumba-muffled-1.wav\r\n#WAV02 tumba-muffled-2.wav\r\n"
                          "#WAV03 drum-snare-sidestick.wav\r\n";
        for (int measure = 1; measure <= 4; ++measure) {
            const QByteArray m = QByteArray::number(measure).rightJustified(3, '0');
            text += "#" + m + "11:0100000001000000\r\n#" + m + "12:0000000000000100\r\n";
            text += "#" + m + "13:0000020000000200\r\n#" + m + "14:0000000002000000\r\n";
            text += "#" + m + "15:0001000000010000\r\n#" + m + "16:0000000300000003\r\n";
            text += "#" + m + "19:0000000000000001\r\n";
        }
        text += "#00258:0000000001000000\r\n#00358:01\r\n#00303:" +
                QByteArray::number(song.bpm + 15, 16).toUpper() + "\r\n";
        return text;
    }
};

TEST_F(ScreenshotTest, ImportedPackWhileAChartPlaysToPng) {
    const QString pack = QStringLiteral("夜空パック");
    const Song songs[] = {
        {u"星降る夜のワルツ [NORMAL]", u"はるか", u"トランス", 150, 5, QStringLiteral("hoshi/hoshi_n.bms"),
         false},
        {u"星降る夜のワルツ [ANOTHER]", u"はるか", u"トランス", 150, 11, QStringLiteral("hoshi/hoshi_a.bme"),
         false},
        {u"ﾐﾗｸﾙ☆ステップ", u"ねこまた", u"ポップス", 145, 7, QStringLiteral("miracle/miracle.bms"), false},
        {u"雨音ノクターン", u"しずく", u"ピアノ", 96, 4, QStringLiteral("amaoto/amaoto_7.bme"), false},
        {u"紅の弓 [HYPER]", u"青空楽団", u"ハードコア", 178, 10, QStringLiteral("kurenai/hyper.bms"), true},
        {u"桜吹雪 -HARD-", u"青空楽団", u"和風ロック", 165, 9, QStringLiteral("sakura/hard.bme"), true},
    };
    QList<testsupport::ArchiveMember> folderFiles, archived;
    for (const Song& song : songs) {
        const QString folder = song.file.section(QLatin1Char('/'), 0, 0);
        if (song.inArchive) {
            archived += keysounds(folder);
            archived.append(testsupport::fileMember(song.file, japaneseChart(song)));
        } else {
            folderFiles += keysounds(pack + QLatin1Char('/') + folder);
            folderFiles.append(
                testsupport::fileMember(pack + QLatin1Char('/') + song.file, japaneseChart(song)));
        }
    }
    ASSERT_NO_FATAL_FAILURE(writeFiles(folderFiles));
    ASSERT_NO_FATAL_FAILURE(writeFiles(archived, pack + QStringLiteral("/追加譜面.zip")));

    window->resize(900, 500);
    QCoreApplication::processEvents();
    // The user widens the tree so that the pack's name shows whole, and
    // raises the stack list so that its picks show.
    for (const auto& [splitter, by] :
         {std::pair{window->picTrSplit, QPoint(50, 0)}, std::pair{window->picTmSplit, QPoint(0, -36)}}) {
        QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseMove(splitter, QPoint(2, 2) + by);
        // The bar has moved with the pointer: the pointer is where it grabbed it.
        QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(2, 2));
    }
    const qint32 packs = folder(QStringLiteral("BMSパック"));
    dropFromFileManager(window->trvFolders, nodePoint(packs), {pack});
    ASSERT_FALSE(openFolder(clsBMSList::KeyFor(packs), pack).isEmpty());
    // The archive is the pack folder's own file, so its charts come first.
    QStringList titles;
    for (const int song : {4, 5, 3, 0, 1, 2})
        titles.append(QString::fromUtf16(songs[song].title));
    ASSERT_EQ(rows(window->lvwList), titles);
    for (int row = 1; row <= 6; ++row)
        EXPECT_EQ(window->lvwList->itemTextColor(row) == 0x0000FFu, row <= 2) << row;

    clickRow(*window->lvwList, 3);
    clickRow(*window->lvwList, 6, Qt::ControlModifier);
    ASSERT_NO_FATAL_FAILURE(dragToStack(window->lvwList));
    EXPECT_EQ(window->lvwTemp->itemCount(), 2);

    // The picture is taken while the chart plays, a third of the way in,
    // with the long note and the tempo change coming up.
    QImage shot;
    modBMPlay::NoteView view;
    stopAfterNotes(16, [&] {
        modBMPlay::StatusTimer();
        window->DrawNoteView();
        view = modBMPlay::noteViewNow();
        shot = window->grab().toImage();
    });
    doubleClickRow(*window->lvwList, 5);
    ASSERT_FALSE(shot.isNull()) << "the chart played";
    EXPECT_EQ(modBMPlay::chart.CurrentChart.Title, titles[4]);
    EXPECT_GT(view.markerX, 0) << "the marker has left the start";
    EXPECT_LT(view.markerX, modBMPlay::kNoteViewWidth);
    EXPECT_FALSE(statuses.filter(QStringLiteral(" Playing - ")).isEmpty());

    ASSERT_NO_FATAL_FAILURE(saveBesideTheTest(shot, QStringLiteral("vesk-window.png")));
}

} // namespace
