#pragma once
// The real main window under the offscreen platform, in a program folder of
// its own, with message boxes recorded instead of shown, the status texts
// watched on their way to the status line, and the end of the process
// recorded instead of carried out.

#include "catalogue/bmslist.h"
#include "controls/listcontrol.h"
#include "controls/toolbarcontrol.h"
#include "controls/treecontrol.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/picturepanel.h"
#include "printers.h"
#include "support/globals.h"
#include "support/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

struct RecordedBox {
    platform::MessageBoxRequest request;
    bool windowVisible; // whether the window was on screen when the box came
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        resetGlobals();
        seamsBefore = platform::seams();
        platform::seams().programFolder = [this] { return folder.path(); };
        makeWindow();
    }

    void TearDown() override {
        window.reset();
        platform::seams() = seamsBefore;
        resetGlobals();
    }

    // The program started again in the same folder: the first window goes
    // as the end of its process leaves it (the close has already saved), and
    // a second one starts on fresh shared state.
    void startAgain() {
        window.reset();
        resetGlobals();
        boxes.clear();
        statuses.clear();
        exitCodes.clear();
        makeWindow();
        start();
    }

    QString programFile(const QString& name) const { return folder.filePath(name); }

    // Starts the window and lets it settle at its first size.
    void start() {
        window->startUp();
        QCoreApplication::processEvents();
    }

    int clientWidth() const { return window->clientArea()->width(); }
    int clientHeight() const { return window->clientArea()->height(); }
    int toolbarHeight() const { return window->tlbMain->height(); }

    QTemporaryDir folder;
    platform::Seams seamsBefore;
    std::unique_ptr<frmMain> window;
    std::vector<RecordedBox> boxes;
    QStringList statuses;
    std::vector<int> exitCodes;
    std::function<void(const QString&)> onStatus;
    std::function<void()> onExit;

private:
    void makeWindow() {
        window = std::make_unique<frmMain>();
        // The window has put in its own seams; the ones a test needs go on top.
        platform::seams().messageBox = [this](const platform::MessageBoxRequest& request) {
            boxes.push_back({request, window->isVisible()});
            return platform::MsgResult::Ok;
        };
        const auto windowStatus = platform::seams().status;
        platform::seams().status = [this, windowStatus](const QString& text) {
            statuses.append(text);
            if (onStatus) onStatus(text);
            windowStatus(text);
        };
        window->endProcess = [this](int code) {
            exitCodes.push_back(code);
            if (onExit) onExit();
        };
    }
};

// Drags a splitter by (dx, dy) with the left button, in one move.
inline void dragSplitter(QWidget* splitter, int dx, int dy, bool release = true) {
    const QPoint grab(2, 2);
    QTest::mousePress(splitter, Qt::LeftButton, {}, grab);
    QTest::mouseMove(splitter, grab + QPoint(dx, dy));
    if (release)
        // The bar has moved with the pointer: the pointer is where it grabbed it.
        QTest::mouseRelease(splitter, Qt::LeftButton, {}, grab);
}

// A catalogue with two folders (one inside the other) and entries in each,
// saved as the default list of the program folder.
inline void writeSampleCatalogue(const QString& path) {
    clsBMSList list;
    const qint32 songs = list.ListMkDir(QStringLiteral("収録曲"), 0);
    const qint32 packs = list.ListMkDir(QStringLiteral("差分パック"), songs);
    const struct {
        const char16_t* title;
        const char16_t* artist;
        const char16_t* genre;
        float bpm;
        quint8 level;
        qint32 length;
        const char16_t* file;
        qint32 dir;
    } entries[] = {
        {u"星の降る夜に", u"はるか", u"トランス", 150.0f, 7, 125000, u"/charts/hoshi/hoshi_7.bme", songs},
        {u"ﾐﾗｸﾙ☆ステップ", u"ボーカロイド", u"ポップス", 145.5f, 5, 98000, u"/charts/miracle.bms", songs},
        {u"紅蓮の弓矢 (ANOTHER)", u"Linked", u"アニメ", 178.0f, 12, 242000,
         u"/packs/guren.zip>guren/another.bme", songs},
        {u"差分 -HARD-", u"someone", u"ハードコア", 200.0f, 11, 180000, u"/packs/sabun.lzh>hard.bms", packs},
    };
    for (const auto& e : entries) {
        tBMSData = BMSData{};
        tBMSData.Title = QString::fromUtf16(e.title);
        tBMSData.Artist = QString::fromUtf16(e.artist);
        tBMSData.Genre = QString::fromUtf16(e.genre);
        tBMSData.BPM = e.bpm;
        tBMSData.Player = 1;
        tBMSData.PlayLevel = e.level;
        tBMSData.Rank = 2;
        tBMSData.Length = e.length;
        tBMSData.FileName = QString::fromUtf16(e.file);
        list.ListAddtData(e.dir);
    }
    ASSERT_TRUE(list.ListSave(path, true));
    tBMSData = BMSData{};
}
