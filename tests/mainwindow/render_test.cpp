// A picture of what a user sees: the window with a loaded catalogue, written
// as a PNG beside the test program so anyone can look at it.
#include "mainwindow/fonts.h"
#include "windowfixture.h"

#include <QDir>
#include <QFontInfo>
#include <QRawFont>

namespace {

using RenderTest = WindowTest;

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
    const QString path = QDir(QStringLiteral(VESK_TEST_OUTPUT_DIR)).filePath(QStringLiteral("frmmain.png"));
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
    std::printf("window picture: %s\n", qPrintable(path));

    // The picture holds the panes as placed: the black note view at the right edge.
    const QPoint noteView = window->picBMView->mapTo(window.get(), QPoint(60, 60));
    EXPECT_EQ(shot.pixelColor(noteView), QColor(Qt::black));
    EXPECT_EQ(window->lvwList->itemCount(), 3);
}

} // namespace
