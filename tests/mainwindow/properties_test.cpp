// The chart properties: the texts of the twenty-four lines and the dialog that
// prints them beside the window, with the keysounds that cannot be found.
#include "actionfixture.h"

#include "digests.h"
#include "mainwindow/dialog.h"
#include "mainwindow/propertytext.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>

namespace {

using cattest::s;

// Non-negative numbers get a leading blank where negatives carry their minus, and every number
// gets a trailing blank. The float 150.123f prints as 150.123, not as its longer double expansion.
TEST(PropertyText, NumbersAndFlagsPrintAsBasicPrintsThem) {
    const struct {
        const char* name;
        double value;
        const char* text;
    } numbers[] = {
        {"whole", 12, " 12 "},
        {"zero", 0, " 0 "},
        {"negative", -5, "-5 "},
        {"fraction", 145.5, " 145.5 "},
        {"single precision", double(150.123f), " 150.123 "},
    };
    for (const auto& c : numbers)
        EXPECT_EQ(propertytext::number(c.value), s(c.text)) << c.name;
    // Both -1 and 1 print True, so any non-zero flag counts as set.
    EXPECT_EQ(propertytext::flag(-1), s("True"));
    EXPECT_EQ(propertytext::flag(1), s("True"));
    EXPECT_EQ(propertytext::flag(0), s("False"));
}

TEST(PropertyText, DatesLeaveOutAZeroDateAndAZeroTime) {
    const QLocale c = QLocale::c();
    const struct {
        const char* name;
        double days;
        QLocale locale;
        const char* text;
    } cases[] = {
        {"archive member: midnight alone", 0.0, c, "00:00:00"},
        {"time only", 0.5, c, "12:00:00"},
        {"date only", 36965.0, c, "15 Mar 2001"},
        {"date and time", 36965.0 + (17 * 3600 + 30 * 60 + 8) / 86400.0, c, "15 Mar 2001 17:30:08"},
        {"before the epoch", -1.25, c, "29 Dec 1899 06:00:00"},
        {"a second short of midnight rounds up", 36965.0 + 86399.6 / 86400.0, c, "16 Mar 2001"},
        {"Japanese", 36965.0 + (17 * 3600 + 30 * 60 + 8) / 86400.0,
         QLocale(QLocale::Japanese, QLocale::Japan), "2001/03/15 17:30:08"},
        {"out of any calendar", 1e300, c, ""},
        {"not a number", std::nan(""), c, ""},
    };
    for (const auto& t : cases)
        EXPECT_EQ(propertytext::date(t.days, t.locale), s(t.text)) << t.name;
}

// The caption is the last path part followed by " のプロパティ". For an archive member, the archive's
// name, the '>' and the member path are kept whole.
TEST(PropertyText, CaptionNamesTheFileOrTheArchiveAndItsMember) {
    EXPECT_EQ(propertytext::caption(s("/charts/hoshi/hoshi_7.bme")), s("hoshi_7.bme のプロパティ"));
    EXPECT_EQ(propertytext::caption(s("/packs/guren.zip>guren/another.bme")),
              s("guren.zip>guren/another.bme のプロパティ"));
    EXPECT_EQ(propertytext::caption(s("bare.bms")), s("bare.bms のプロパティ"));
}

// Here both folder and file names contain " > ". The expected caption splits right after the
// existing file "best > rest.zip", not at the first '>' in the path.
TEST(PropertyText, CaptionNamesTheArchiveThatExistsWhenNamesHoldTheMarkToo) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath(s("old > new")));
    const QString archive = folder.filePath(s("old > new/best > rest.zip"));
    QFile file(archive);
    // Two bytes are enough: the archive only has to exist on disk.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("PK") == 2);
    file.close();
    EXPECT_EQ(propertytext::caption(archive + s(">in > side/a > b.bms")),
              s("best > rest.zip>in > side/a > b.bms のプロパティ"));
}

// NOTES shows Total, and WAV/BMP pairs the two counts. The five listed missing names are followed
// by ", ..." because 7 are missing. Empty PropertyLine entries are the blank separator lines.
// FILEDATE is the zero-date case, printed as midnight alone.
TEST(PropertyText, TwentyFourLinesInTheirOrder) {
    BMSData chart;
    chart.Artist = s("はるか");
    chart.BPM = 150.0f;
    chart.Player = 1;
    chart.PlayLevel = 7;
    chart.Rank = 2;
    chart.Total = 1234;
    chart.WavCount = 12;
    chart.BmpCount = 5;
    chart.Line7Flag = -1;
    chart.RandomFlag = -1;
    chart.Midi = s("bgm.mid");
    chart.StageBmp = s("stage.bmp");
    chart.FileName = s("/packs/x.zip>a.bms");
    modBMPlay::KeysoundCheck keysounds;
    keysounds.chartRead = true;
    keysounds.named = 40;
    keysounds.missing = 7;
    keysounds.firstMissing = {s("kick.wav"), s("snare.ogg"), s("hat.wav"), s("ride.wav"), s("crash.wav")};
    // The expected MD5 and SHA256 are the hex digests of the same bytes this identity is built
    // from.
    chart.Identity = testsupport::identityOf("#TITLE x\r\n");
    const std::vector<PropertyLine> lines =
        propertytext::lines(chart, QLocale::c(), keysounds, {s("Insane ★12"), s("Normal ☆9")});
    const std::vector<PropertyLine> expected = {
        {s("TITLE:"), {}},
        {s("ARTIST:"), s("はるか")},
        {s("GENRE:"), {}},
        {s("BPM:"), s(" 150 ")},
        {s("PLAYER:"), s(" 1 ")},
        {s("PLAYLEVEL:"), s(" 7 ")},
        {s("RANK:"), s(" 2 ")},
        {},
        {s("NOTES:"), s(" 1234 ")},
        {s("WAV/BMP:"), s(" 12 / 5 ")},
        {s("7Line-BMS:"), s("True")},
        {s("Random:"), s("True")},
        {},
        {s("MIDI:"), s("bgm.mid")},
        {s("STAGE-BMP:"), s("stage.bmp")},
        {},
        {s("FILENAME:"), s("/packs/x.zip>a.bms")},
        {s("FILEDATE:"), s("00:00:00")},
        {},
        {s("MD5:"),
         QString::fromLatin1(QCryptographicHash::hash("#TITLE x\r\n", QCryptographicHash::Md5).toHex())},
        {s("SHA256:"),
         QString::fromLatin1(QCryptographicHash::hash("#TITLE x\r\n", QCryptographicHash::Sha256).toHex())},
        {s("MISSING-WAV:"), s(" 7 / 40   kick.wav, snare.ogg, hat.wav, ride.wav, crash.wav, ...")},
        {},
        {s("TABLES:"), s("Insane ★12, Normal ☆9")},
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].label, expected[i].label) << i;
        EXPECT_EQ(lines[i].value, expected[i].value) << i;
    }
    // When no tables argument is given, the TABLES value is "-".
    EXPECT_EQ(propertytext::lines(chart, QLocale::c(), keysounds).back().value, s("-")) << "in no table";
}

class Properties : public UserActionTest {
protected:
    void SetUp() override {
        UserActionTest::SetUp();
        addChart(s("星の降る夜に"), 0, s("はるか"));
        addChart(s("二曲目"), 0, s("誰か"));
        // Shows the two charts just added under node #0 in the list.
        choose(QStringLiteral("#0"));
    }

    void chooseProperties() {
        // Right-clicks the list and picks the entry mLi keeps under 250 from the context menu. The
        // tests below show that this opens the properties.
        rightClick(window->lvwList, QPoint(5, 300));
        clickItem(window->mList, window->mLi.value(250));
    }
};

// Nothing is focused yet, so no dialog is made.
TEST_F(Properties, NothingWithoutAFocusedChart) {
    chooseProperties();
    EXPECT_EQ(window->propertiesDialog(), nullptr);
}

TEST_F(Properties, ShowsTheFocusedChartBesideTheUsableWindowAndReusesTheDialog) {
    // List items are numbered from 1, so item 1 is the first chart added.
    window->lvwList->setFocusedItem(1);
    chooseProperties();
    Dialog* dialog = window->propertiesDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(dialog->windowTitle(), s("星の降る夜に.bms のプロパティ"));
    ASSERT_EQ(dialog->printedLines().size(), size_t(propertytext::kLineCount));
    EXPECT_EQ(dialog->printedLines()[0].value, s("星の降る夜に"));
    EXPECT_EQ(dialog->printedLines()[1].value, s("はるか"));
    // With these labels every value starts at the second print zone.
    for (int x : dialog->valueColumns())
        EXPECT_EQ(x, dialog->printZoneWidth());

    window->lvwList->setFocusedItem(2);
    chooseProperties();
    // The same dialog object is reused, with its title and lines refreshed.
    EXPECT_EQ(window->propertiesDialog(), dialog);
    EXPECT_EQ(dialog->windowTitle(), s("二曲目.bms のプロパティ"));
    EXPECT_EQ(dialog->printedLines()[0].value, s("二曲目"));

    // OK unloads it; the next use makes a fresh one.
    QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
    // The deletion after OK is deferred. Posting the pending DeferredDelete events lets
    // propertiesDialog() return null right away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->propertiesDialog(), nullptr);
    chooseProperties();
    ASSERT_NE(window->propertiesDialog(), nullptr);
    EXPECT_TRUE(window->propertiesDialog()->isVisible());
}

// The dialog is a window of its own size: it can be made larger, and its
// text follows.
TEST_F(Properties, CanBeResized) {
    window->lvwList->setFocusedItem(1);
    chooseProperties();
    Dialog* dialog = window->propertiesDialog();
    ASSERT_NE(dialog, nullptr);
    const QSize first = dialog->size();
    EXPECT_GE(first.width(), 437) << "its first size is at least the old dialog's";
    EXPECT_GE(first.height(), 267);
    // Lets the layout settle before the scroll bar ranges are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->text()->verticalScrollBar()->maximum(), 0) << "every line fits it";
    EXPECT_EQ(dialog->text()->horizontalScrollBar()->maximum(), 0);
    EXPECT_LT(dialog->minimumSize().width(), dialog->maximumSize().width());
    EXPECT_LT(dialog->minimumSize().height(), dialog->maximumSize().height());
    EXPECT_TRUE(dialog->isSizeGripEnabled());
    const QSize textBefore = dialog->text()->size();
    const QSize larger = first + QSize(200, 150);
    dialog->resize(larger);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->size(), larger);
    // The text widget grows by exactly the dialog's growth, so all the extra space goes to the
    // text.
    EXPECT_EQ(dialog->text()->size(), textBefore + QSize(200, 150));
}

// Its text can be selected with the mouse and the keys and copied; a copy
// gives a line a property, its label and its value apart by a tab.
TEST_F(Properties, TextCanBeSelectedAndCopied) {
    window->lvwList->setFocusedItem(1);
    chooseProperties();
    Dialog* dialog = window->propertiesDialog();
    ASSERT_NE(dialog, nullptr);
    QTextEdit* text = dialog->text();
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_TRUE(
        text->textInteractionFlags().testFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard));

    dialog->activateWindow();
    text->setFocus();
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    // Splitting must give exactly kLineCount parts, so the copy has no trailing newline.
    const QStringList copied = QGuiApplication::clipboard()->text().split(u'\n');
    ASSERT_EQ(copied.size(), propertytext::kLineCount) << copied.join(u'|').toStdString();
    EXPECT_EQ(copied[0], s("TITLE:\t星の降る夜に"));
    EXPECT_EQ(copied[1], s("ARTIST:\tはるか"));
    // A separator line copies as an empty string, without a tab.
    EXPECT_EQ(copied[7], QString()) << "a blank line stays blank";
    EXPECT_EQ(copied[16], s("FILENAME:\t/charts/星の降る夜に.bms"));

    // A part of one value, chosen with the keys: the title's first word.
    QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
    // Ctrl+Home then End puts the cursor at the end of the first line, "TITLE:\t星の降る夜に". Two
    // Shift+Left presses select its last two characters.
    QTest::keyClick(text, Qt::Key_End);
    QTest::keyClick(text, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(text, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), s("夜に"));
}

// A file name too long for the line, with no blank to break at, wraps within
// the dialog: nothing is cut off and nothing needs scrolling sideways, and
// its further lines stand under its first.
TEST_F(Properties, ALongFileNameWrapsUnderItsValueColumn) {
    // The repeated folder name holds no blank, so the layout must break the line inside the name.
    const QString deep = s("/home/player/BMS/") + QString(12, u'パ') + s("/") +
                         QStringLiteral("extremely_long_folder_name_without_any_blank_").repeated(4) +
                         s("another.bme");
    // A third entry, which becomes list item 3 once #0 is chosen again.
    cattest::addEntry(blist(), s("深い曲"), 0, {}, {}, deep);
    choose(QStringLiteral("#0"));
    window->lvwList->setFocusedItem(3);
    chooseProperties();
    Dialog* dialog = window->propertiesDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->printedLines()[16].value, deep);
    QCoreApplication::processEvents();

    QTextEdit* text = dialog->text();
    // Block 16 is the FILENAME line, the same index as printedLines()[16].
    const QTextBlock block = text->document()->findBlockByNumber(16);
    ASSERT_EQ(block.text(), s("FILENAME:\t") + deep);
    const QTextLayout* layout = block.layout();
    ASSERT_GE(layout->lineCount(), 3) << "the name does not wrap";
    const int valueColumn = dialog->valueColumns()[16];
    const qreal right = text->viewport()->width();
    const qreal left = layout->position().x();
    EXPECT_EQ(int(left + layout->lineAt(0).x()), 0) << "the label starts the line";
    // The x of the character after the tab is where the value begins, and it must equal that
    // line's value column.
    EXPECT_EQ(int(left + layout->lineAt(0).cursorToX(block.text().indexOf(u'\t') + 1)), valueColumn)
        << "the value starts at its zone";
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        // Each wrapped line must end within the viewport, so nothing is cut off.
        EXPECT_LE(left + line.naturalTextRect().right(), right) << i;
        if (i > 0) {
            // Continuation lines hang at the value column, under the value's first line.
            EXPECT_EQ(int(left + line.x()), valueColumn) << i;
        }
    }
    EXPECT_FALSE(text->horizontalScrollBar()->isVisible());
    // Every character of it is in the dialog's text, in order.
    EXPECT_TRUE(text->toPlainText().contains(deep));
}

} // namespace
