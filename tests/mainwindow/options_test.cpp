// The options dialog: opened modally from the toolbar, the enabling rule of
// its two boxes, OK and the close box, and the information text.
#include "actionfixture.h"

#include "archive/fakelayer.h"
#include "archive/layerregistry.h"
#include "mainwindow/frmoption.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <archive.h>
#include <functional>

namespace {

using cattest::s;

// Adds one step to the shared fixture's teardown, because one test here swaps archive layers for
// fakes.
class Options : public UserActionTest {
protected:
    // The real layers come back before the base teardown runs. Without this, the FakeLayers
    // installed by LayersThatCannotBeReachedShowNotInstalledEachOnItsLine would stay in the
    // registry for every later test.
    void TearDown() override {
        arc::restoreRealLayers();
        UserActionTest::TearDown();
    }

    // Clicks the toolbar's options button and runs `use` on the dialog while
    // it is open; `use` must close it.
    void withOptionsOpen(const std::function<void(frmOption&)>& use) {
        bool ran = false;
        // The zero-delay callback is queued before the button is triggered. It fires from the
        // event loop that runs while the modal dialog is open. The trigger call returns only once
        // the dialog has closed, which is why ran and the modal widget are checked after it.
        QTimer::singleShot(0, window.get(), [&] {
            auto* dialog = qobject_cast<frmOption*>(QApplication::activeModalWidget());
            // A failed ASSERT returns from this lambda only. ran stays false, so the
            // EXPECT_TRUE(ran) after the trigger reports it too.
            ASSERT_NE(dialog, nullptr) << "the dialog is modal";
            ran = true;
            use(*dialog);
            // The dialog is rejected if use left it open. This ends its modal loop, so the trigger
            // returns and the test cannot hang.
            if (dialog->isVisible()) dialog->reject();
        });
        window->tlbMain->button(QStringLiteral("OPTION"))->trigger();
        EXPECT_TRUE(ran);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "closed again";
    }

    // Presses at x = 6, on the check box's indicator near its left edge, halfway down the box. For
    // a box 20 pixels high that is the point (6, 10).
    static void click(QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
};

// Traced: chkOpts[0] starts unticked, so chkOpts[1] and its caption are greyed. Ticking [0]
// enables them, [1] is ticked, then [0] is unticked again. OK then stores RealtimeLoad false and
// ArcRealtimeLoad true, so a greyed box still saves its tick.
TEST_F(Options, ArchiveOptionFollowsRealtimeLoadAndKeepsItsTick) {
    withOptionsOpen([](frmOption& dialog) {
        EXPECT_EQ(dialog.windowTitle(), s("vesk Option"));
        EXPECT_FALSE(dialog.chkOpts[0]->isChecked());
        EXPECT_FALSE(dialog.chkOpts[1]->isEnabled());
        EXPECT_FALSE(dialog.lblCap[1]->isEnabled());

        click(dialog.chkOpts[0]);
        EXPECT_TRUE(dialog.chkOpts[1]->isEnabled());
        EXPECT_TRUE(dialog.lblCap[1]->isEnabled());
        click(dialog.chkOpts[1]);
        click(dialog.chkOpts[0]);
        EXPECT_FALSE(dialog.chkOpts[1]->isEnabled());
        EXPECT_TRUE(dialog.chkOpts[1]->isChecked()) << "greyed, but still ticked";

        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    });
    EXPECT_FALSE(RealtimeLoad);
    EXPECT_TRUE(ArcRealtimeLoad);
}

// Both settings start true, so both boxes open ticked and [1] enabled. Unticking both and leaving
// through the close box must leave the globals untouched.
TEST_F(Options, OpensWithTheSettingsAndTheCloseBoxStoresNothing) {
    RealtimeLoad = true;
    ArcRealtimeLoad = true;
    withOptionsOpen([](frmOption& dialog) {
        EXPECT_TRUE(dialog.chkOpts[0]->isChecked());
        EXPECT_TRUE(dialog.chkOpts[1]->isChecked());
        EXPECT_TRUE(dialog.chkOpts[1]->isEnabled());
        click(dialog.chkOpts[0]);
        click(dialog.chkOpts[1]);
        dialog.close(); // the close box
    });
    EXPECT_TRUE(RealtimeLoad);
    EXPECT_TRUE(ArcRealtimeLoad);
}

// Each layer line ends with " by " and libarchive's version string. The expected list ends with an
// empty entry because the text ends in a newline, and splitting leaves an empty last part.
TEST_F(Options, InformationNamesTheTypesAndEveryLayerWithItsVersionAndLibrary) {
    const QString credit = s(" by ") + QString::fromUtf8(archive_version_string());
    ASSERT_TRUE(credit.contains(s("libarchive")));
    const QStringList expected = {
        s("[認識ファイル形式]"),
        s(" *.bms;*.bme;*.bml;*.pms;*.bmson;*.lzh;*.zip;*.cab;*.rar;*.r00;*.exe"),
        s("[アーカイバDLLのバージョン]"),
        s(" Unlha32.dll: \t1.00") + credit,
        s(" Unzip32.dll: \t1.00") + credit,
        s(" Cab32.dll: \t1.00") + credit,
        s(" Unrar32.dll: \t1.00") + credit,
        {},
    };
    withOptionsOpen([&](frmOption& dialog) {
        EXPECT_EQ(dialog.txtArcInfo->toPlainText().split(QLatin1Char('\n')), expected);
        EXPECT_TRUE(dialog.txtArcInfo->isReadOnly());
    });
}

// An unreachable layer prints "Not Installed". A reported version of 79 prints as 0.79, so the
// number is shown in hundredths with two decimals. Cab is left alone and keeps the real layer's
// 1.00.
TEST_F(Options, LayersThatCannotBeReachedShowNotInstalledEachOnItsLine) {
    auto missing = std::make_shared<archivetest::FakeLayer>();
    missing->unreachable = true;
    auto old = std::make_shared<archivetest::FakeLayer>();
    old->reportedVersion = 79;
    arc::installLayer(arc::Format::Lha, missing);
    arc::installLayer(arc::Format::Zip, old);
    arc::installLayer(arc::Format::Rar, missing);

    const QStringList lines = frmOption::ArcInfoText().split(QLatin1Char('\n'));
    // Eight parts: the two heading and extension lines, the layer heading, four layer lines and
    // the empty part after the final newline.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[3], s(" Unlha32.dll: \tNot Installed"));
    EXPECT_TRUE(lines[4].startsWith(s(" Unzip32.dll: \t0.79 by "))) << lines[4].toStdString();
    EXPECT_TRUE(lines[5].startsWith(s(" Cab32.dll: \t1.00 by "))) << "the real layer";
    EXPECT_EQ(lines[6], s(" Unrar32.dll: \tNot Installed"));

    // One FakeLayer instance may stand for several formats at once.
    arc::installLayer(arc::Format::Zip, missing);
    arc::installLayer(arc::Format::Cab, missing);
    // mid(3, 4) takes parts 3 to 6, the four layer lines, which are now all unreachable.
    for (const QString& line : frmOption::ArcInfoText().split(QLatin1Char('\n')).mid(3, 4))
        EXPECT_TRUE(line.endsWith(s("Not Installed"))) << line.toStdString();
}

} // namespace
