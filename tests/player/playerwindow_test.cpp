// Playing from the real window: a double click on a chart of the catalogue,
// Enter, the toolbar's Play and Stop, the note view's drawing (its bar, its
// lanes while a chart plays and after) and its click, and a close while a
// chart plays.
#include "mainwindow/noteviewpicture.h"
#include "mainwindow/windowfixture.h"
#include "player/notetable.h"
#include "player/noteview.h"
#include "player/playbms.h"
#include "player/scheduler.h"
#include "playerfixture.h"

#include <QAction>
#include <QGroupBox>
#include <QTest>
#include <QTimer>

using namespace modBMPlay;
using playertest::chartText;

namespace {

class PlayerWindowTest : public WindowTest {
protected:
    void SetUp() override {
        // Fresh player first: the window hands it its timers and note view.
        playertest::resetPlayer();
        WindowTest::SetUp();
        factoryBefore = modBMPlay::deviceFactory();
        modBMPlay::deviceFactory() = [this] {
            auto made = std::make_unique<playertest::FakeSoundDevice>();
            device = made.get();
            return made;
        };
        start();
        ASSERT_TRUE(testsupport::writeToneWav(folder.filePath(QStringLiteral("a.wav"))));
        ASSERT_TRUE(testsupport::writeToneWav(folder.filePath(QStringLiteral("b.wav"))));
        // A note on sample 1 (or 2) in each of eight measures: long enough that
        // it is still playing when the test acts.
        chartA = writeChart(QStringLiteral("a.bms"), "01");
        chartB = writeChart(QStringLiteral("b.bms"), "02");
    }

    void TearDown() override {
        playertest::resetPlayer();
        modBMPlay::deviceFactory() = factoryBefore;
        WindowTest::TearDown();
    }

    QString writeChart(const QString& name, const char* sample) {
        QByteArray text = chartText({"#BPM 150", "#WAV01 a.wav", "#WAV02 b.wav"});
        for (int m = 0; m < 8; ++m)
            text += "#00" + QByteArray::number(m) + "11:" + sample + "\r\n";
        const QString file = folder.filePath(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(text) == text.size());
        return file;
    }

    // Files a chart into the catalogue's root folder, as an import would.
    static void addChart(clsBMSList& catalogue, const QString& file, const QString& title) {
        tBMSData = BMSData{};
        tBMSData.Title = title;
        tBMSData.FileName = file;
        catalogue.ListAddtData(0);
        catalogue.ExpandList(0);
    }

    // A point on the item's row near the list's left edge: the columns are
    // in the user's order, so the first one may lie beyond the visible width.
    QPoint pointOnItem(ListControl& list, int position) {
        return QPoint(5, list.visualRect(list.model()->index(position - 1, 0)).center().y());
    }

    void doubleClick(ListControl& list, int position) {
        const QPoint at = pointOnItem(list, position);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    }

    // The user presses Stop as soon as the first note sounds.
    void stopAtFirstNote() {
        device->onPlay = [this](const playertest::FakeSoundDevice::Play&) {
            device->onPlay = nullptr;
            QTimer::singleShot(0, window.get(),
                               [this] { window->tlbMain->button(QStringLiteral("PLAYSTOP"))->trigger(); });
        };
    }

    // Arms stopAtFirstNote once the first request has opened the device.
    void whenDeviceOpens(std::function<void()> then) {
        modBMPlay::deviceFactory() = [this, then] {
            auto made = std::make_unique<playertest::FakeSoundDevice>();
            device = made.get();
            then();
            return made;
        };
    }

    int completions() const { return int(statuses.count(QStringLiteral("i-kwo:01 - Play completed"))); }

    playertest::FakeSoundDevice* device = nullptr;
    modBMPlay::DeviceFactory factoryBefore;
    QString chartA;
    QString chartB;
};

TEST_F(PlayerWindowTest, DoubleClickOnAChartPlaysItUntilStop) {
    addChart(*window->blist, chartA, QStringLiteral("first"));
    ASSERT_EQ(window->lvwList->itemCount(), 1);
    whenDeviceOpens([this] { stopAtFirstNote(); });
    doubleClick(*window->lvwList, 1);

    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->playedSamples(), (std::vector<int>{1}));
    EXPECT_EQ(completions(), 1);
    EXPECT_FALSE(playback.Playing);
    EXPECT_TRUE(device->buffers.empty()) << "Stop releases the samples";
    EXPECT_FALSE(window->SchedulerTimer->isActive());
    EXPECT_FALSE(window->StatusTimer->isActive());
    EXPECT_EQ(chart.CurrentChart.FileName, chartA);
    // The note view was drawn: its bar is blue, not the panel's black.
    EXPECT_EQ(QColor(window->picBMView->picture().pixel(100, 2)).blue(), 255);
}

TEST_F(PlayerWindowTest, EnterInTheChartListPlaysTheFocusedChart) {
    addChart(*window->blist, chartA, QStringLiteral("first"));
    addChart(*window->blist, chartB, QStringLiteral("second"));
    window->lvwList->setFocusedItem(2);
    whenDeviceOpens([this] { stopAtFirstNote(); });
    QTest::keyClick(window->lvwList, Qt::Key_Return);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->playedSamples(), (std::vector<int>{2}));
}

TEST_F(PlayerWindowTest, StackAndResultListsPlayTheirOwnCharts) {
    addChart(*window->btemp, chartA, QStringLiteral("stacked"));
    addChart(*window->bsresult, chartB, QStringLiteral("found"));
    whenDeviceOpens([this] { stopAtFirstNote(); });
    doubleClick(*window->lvwTemp, 1);
    EXPECT_EQ(chart.CurrentChart.FileName, chartA);

    window->lvwSResult->setGeometry(window->lvwList->geometry());
    window->lvwSResult->show();
    QCoreApplication::processEvents();
    stopAtFirstNote();
    doubleClick(*window->lvwSResult, 1);
    EXPECT_EQ(chart.CurrentChart.FileName, chartB);
    EXPECT_EQ(device->playedSamples(), (std::vector<int>{1, 2}));
}

TEST_F(PlayerWindowTest, ToolbarPlayTakesTheChartListsFocusedChartWhileTheSearchViewIsOpen) {
    addChart(*window->blist, chartA, QStringLiteral("listed"));
    addChart(*window->bsresult, chartB, QStringLiteral("found"));
    window->lvwList->setFocusedItem(1);
    window->lvwSResult->setFocusedItem(1);
    // The search view hides the chart list.
    window->lvwList->hide();
    window->frSearch->show();
    window->lvwSResult->show();
    whenDeviceOpens([this] { stopAtFirstNote(); });
    window->tlbMain->button(QStringLiteral("PLAY"))->trigger();
    EXPECT_EQ(chart.CurrentChart.FileName, chartA);
}

TEST_F(PlayerWindowTest, PlayWithoutAFocusedChartDoesNothing) {
    addChart(*window->blist, chartA, QStringLiteral("listed"));
    window->lvwList->setFocusedItem(0);
    window->tlbMain->button(QStringLiteral("PLAY"))->trigger();
    EXPECT_EQ(device, nullptr) << "no play request reached the player";
    EXPECT_EQ(completions(), 0);
    // Stop with nothing playing, twice, is harmless.
    window->tlbMain->button(QStringLiteral("PLAYSTOP"))->trigger();
    window->tlbMain->button(QStringLiteral("PLAYSTOP"))->trigger();
    EXPECT_FALSE(playback.Playing);
}

TEST_F(PlayerWindowTest, NoteViewShowsTheBarTheMarkerAndTheirColours) {
    chart.TotalMs = 1000;
    chart.LastTick = 3072;
    playback.ElapsedMs = 500;
    playback.FlashTime = {250, 0}; // a key note 250 ms ago, no scratch note for long
    window->DrawNoteView();
    const QImage& picture = window->picBMView->picture();
    const auto colour = [&picture](int x, int y) { return QColor(picture.pixel(x, y)); };
    // Marker at x 60: outlined grey from (60, 0) to (67, 4), filled inside.
    EXPECT_EQ(colour(60, 0), QColor(128, 128, 128));
    EXPECT_EQ(colour(67, 4), QColor(128, 128, 128));
    EXPECT_EQ(colour(63, 2), QColor(192, 255, 255));
    // The bar from (0, 0) to (120, 4): green 128 a quarter second after a key note.
    EXPECT_EQ(colour(0, 0), QColor(0, 128, 255));
    EXPECT_EQ(colour(30, 3), QColor(0, 128, 255));
    EXPECT_EQ(colour(119, 4), QColor(0, 128, 255));
    EXPECT_EQ(colour(59, 2), QColor(0, 128, 255));
    EXPECT_EQ(colour(68, 2), QColor(0, 128, 255));
    // Black below the bar, left of the text.
    EXPECT_EQ(colour(2, 6), QColor(Qt::black));
    EXPECT_EQ(colour(30, 8), QColor(Qt::black));
}

TEST_F(PlayerWindowTest, NoteViewShowsTheLanesWhilePlayingAndAtRestAfterwards) {
    const auto blackEverywhere = [this] {
        const QImage& picture = window->picBMView->picture();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixelColor(x, y) != QColor(Qt::black)) return false;
        return true;
    };
    EXPECT_TRUE(blackEverywhere()) << "nothing before the first chart";

    addChart(*window->blist, chartA, QStringLiteral("first"));
    whenDeviceOpens([this] { stopAtFirstNote(); });
    doubleClick(*window->lvwList, 1);
    ASSERT_NE(device, nullptr);
    // The last frame, drawn as the first note sounded: key 1's note stands on
    // the judge line, and nothing of the old notice is left.
    const auto expectLanes = [this] {
        const QImage& picture = window->picBMView->picture();
        const NoteViewGeometry g(picture.size(), 1.0, noteTable.layout);
        ASSERT_EQ(noteTable.layout.mode, kBeat5);
        const int x = g.lanes[size_t(noteTable.layout.laneOf(11))].center().x();
        EXPECT_EQ(picture.pixelColor(x, g.judgeY), kJudgeLineColour);
        EXPECT_EQ(picture.pixelColor(x, g.judgeY - 2), noteColour(NoteLook::WhiteKey));
        const int y = g.lanes[0].center().y();
        EXPECT_EQ(picture.pixelColor(g.lanes[0].center().x(), y), laneColour(NoteLook::Scratch));
        for (int py = 0; py < picture.height(); ++py)
            for (int px = 0; px < picture.width(); ++px)
                ASSERT_NE(picture.pixelColor(px, py), QColor(255, 255, 0)) << px << "," << py;
    };
    expectLanes();

    // At rest, the view follows the window's size.
    window->resize(window->width(), window->height() + 100);
    QCoreApplication::processEvents();
    expectLanes();
}

TEST_F(PlayerWindowTest, ClickOnTheNoteViewsBarSeeks) {
    chart.LastTick = 3072;
    chart.TotalMs = 25600;
    chart.PlayEvents.push_back({3072, 16, channel::kBarLine, 0});
    chart.CurrentChart.BPM = 150;
    playback.Playing = true;
    QTest::mousePress(window->picBMView, Qt::RightButton, {}, QPoint(30, 2));
    EXPECT_EQ(statuses.last().toStdString(), "Seeking... -> 768");
    EXPECT_DOUBLE_EQ(playback.Position, 768.0);
    // The view follows at once: the marker's outline now begins at x 30.
    EXPECT_EQ(window->picBMView->picture().pixelColor(30, 0), QColor(128, 128, 128));
    EXPECT_EQ(window->picBMView->picture().pixelColor(29, 0).blue(), 255);
    QTest::mousePress(window->picBMView, Qt::LeftButton, {}, QPoint(90, 10));
    EXPECT_DOUBLE_EQ(playback.Position, 768.0) << "below the bar nothing happens";
}

TEST_F(PlayerWindowTest, CloseWhileAChartPlaysRunsTheShutdown) {
    addChart(*window->blist, chartA, QStringLiteral("first"));
    whenDeviceOpens([this] {
        device->onPlay = [this](const playertest::FakeSoundDevice::Play&) {
            device->onPlay = nullptr;
            QTimer::singleShot(0, window.get(), [this] { window->close(); });
        };
    });
    // Here the process would end; the recorder stops the chart instead.
    onExit = [] { StopPlayback(); };
    doubleClick(*window->lvwList, 1);
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_TRUE(QFile::exists(programFile(QStringLiteral("default.vsk"))));
}

} // namespace
