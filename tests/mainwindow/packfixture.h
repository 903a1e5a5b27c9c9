#pragma once
// A chart pack dropped from the file manager onto the real window and played
// through the real sound output: pack folders made of real charts with their
// keysounds (copied from the test data) and archives of them, OpenAL Soft on
// the null device that every test configures, watched so that the user can
// press Stop once enough notes have sounded, and the steps a user takes with
// the pointer and the keys.

#include "archivewriters.h"
#include "controls/inputcodes.h"
#include "player/forwardingdevice.h"
#include "player/openaldevice.h"
#include "player/playerfixture.h"
#include "treelistfixture.h"

#include <QFile>
#include <QTimer>

// Hands every call on to OpenAL Soft and remembers which samples got a
// buffer and which were started.
class WatchedDevice : public ForwardingDevice {
public:
    using ForwardingDevice::ForwardingDevice;

    std::optional<qint32> createBuffer(int n, modDirectX::DecodedSound sound) override {
        const auto rate = ForwardingDevice::createBuffer(n, std::move(sound));
        if (rate) buffersMade.push_back(n);
        return rate;
    }
    void play(int n, qint64 skipFrames, double dueMs, qint64 sliceFrames) override {
        ForwardingDevice::play(n, skipFrames, dueMs, sliceFrames);
        played.push_back(n);
        if (onPlay) onPlay();
    }

    std::vector<int> buffersMade;
    std::vector<int> played;
    std::function<void()> onPlay;
};

class PackTest : public TreeListTest {
protected:
    void SetUp() override {
        // A fresh player first: the window lends it its timers and note view.
        playertest::resetPlayer();
        TreeListTest::SetUp();
        factoryBefore = modBMPlay::deviceFactory();
        modBMPlay::deviceFactory() = [this]() -> std::unique_ptr<modDirectX::SoundDevice> {
            std::unique_ptr<modDirectX::SoundDevice> real = modDirectX::openOpenAlDevice();
            if (!real) return nullptr;
            auto made = std::make_unique<WatchedDevice>(std::move(real));
            made->onPlay = [this] { noteSounded(); };
            output = made.get();
            return made;
        };
    }

    void TearDown() override {
        playertest::resetPlayer();
        modBMPlay::deviceFactory() = factoryBefore;
        TreeListTest::TearDown();
    }

    // The program started again: a new process has a player that has never
    // played and a sound device still to open.
    void startAgain() {
        playertest::resetPlayer();
        output = nullptr;
        TreeListTest::startAgain();
        platform::seams().beep = [this] { ++beeps; };
    }

    // A file of the shared test data, e.g. "charts/angolmois/invisible.bms".
    static QByteArray realFile(const QString& relative) {
        QFile in(QStringLiteral(VESK_TEST_DATA_DIR "/") + relative);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << qPrintable(relative);
        return in.readAll();
    }

    // Writes the files under the charts folder, or into a ZIP there when
    // archive is given; the names are relative to the folder or the archive.
    void writeFiles(const QList<testsupport::ArchiveMember>& files, const QString& archive = {}) {
        if (!archive.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(chartPath(archive)).path()));
            ASSERT_TRUE(testsupport::writeBytes(chartPath(archive), testsupport::zipArchive(files)));
            return;
        }
        for (const testsupport::ArchiveMember& file : files) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(chartPath(file.name)).path()));
            ASSERT_TRUE(testsupport::writeBytes(chartPath(file.name), file.data));
        }
    }

    // The three OLPC keysounds of the angolmois charts, under folder.
    static QList<testsupport::ArchiveMember> keysounds(const QString& folder) {
        QList<testsupport::ArchiveMember> files;
        for (const QString& name :
             {QStringLiteral("tumba-muffled-1.wav"), QStringLiteral("tumba-muffled-2.wav"),
              QStringLiteral("drum-snare-sidestick.wav")})
            files.append(testsupport::fileMember(folder + QLatin1Char('/') + name,
                                                 realFile(QStringLiteral("charts/angolmois/") + name)));
        return files;
    }

    // What a file manager does: drags the folder (or files) onto a point of a
    // view and lets go. It must never be told that anything moved.
    void dropFromFileManager(QAbstractItemView* view, QPoint at, const QStringList& relatives) {
        QStringList paths;
        for (const QString& relative : relatives)
            paths.append(chartPath(relative));
        const auto mime = droptest::fileUrls(paths);
        const droptest::Outcome dropped =
            droptest::dragAndDrop(view, at, mime.get(), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
        EXPECT_FALSE(dropped.accepted);
    }

    // The tree node under parent that shows the text; empty when there is none.
    QString childNode(const QString& parent, const QString& text) const {
        for (const QString& key : window->trvFolders->childKeys(parent))
            if (window->trvFolders->nodeText(key) == text) return key;
        return {};
    }

    // Clicks the folder shown under parent with the name (a walk names the
    // folder it makes after the folder it walked); its key, empty for none.
    QString openFolder(const QString& parent, const QString& name) {
        window->trvFolders->expandAll();
        const QString key = childNode(parent, name);
        EXPECT_FALSE(key.isEmpty()) << "no folder " << qPrintable(name) << " in " << qPrintable(parent);
        if (!key.isEmpty()) click(key);
        return key;
    }

    // A point on a list item's row near the list's left edge: the columns are
    // in the user's order, so the first one may lie beyond the visible width.
    static QPoint rowPoint(ListControl& list, int position) {
        return {5, list.visualRect(list.model()->index(position - 1, 0)).center().y()};
    }
    static void clickRow(ListControl& list, int position, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, keys, rowPoint(list, position));
    }
    static void doubleClickRow(ListControl& list, int position) {
        clickRow(list, position);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rowPoint(list, position));
    }

    // Drags the list's selected charts onto the stack list, as the pointer does.
    void dragToStack(ListControl* from) {
        int allowed = 0;
        const std::unique_ptr<QMimeData> mime = from->prepareDrag(&allowed);
        ASSERT_NE(mime, nullptr);
        droptest::dragAndDrop(window->lvwTemp, {20, 10}, mime.get(), inputcodes::dropActions(allowed));
        Q_EMIT from->dragComplete(inputcodes::kEffectNone);
        EXPECT_EQ(window->DragSource, 0);
    }

    void clickToolButton(const QString& key) {
        QWidget* button = window->tlbMain->widgetForAction(window->tlbMain->button(key));
        ASSERT_NE(button, nullptr) << qPrintable(key);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The user presses Stop on the toolbar once the nth note has sounded;
    // then runs right before, while the chart still plays.
    void stopAfterNotes(size_t notes, std::function<void()> then = {}) {
        notesBeforeStop = notes;
        beforeStop = std::move(then);
    }

    int completions() const { return int(statuses.count(QStringLiteral("i-kwo:01 - Play completed"))); }

    WatchedDevice* output = nullptr;
    modBMPlay::DeviceFactory factoryBefore;
    size_t notesBeforeStop = 0;
    std::function<void()> beforeStop;

private:
    void noteSounded() {
        if (output->played.size() != notesBeforeStop) return;
        // Stop is pressed from the window's message loop, as a user's click comes.
        QTimer::singleShot(0, window.get(), [this] {
            if (beforeStop) beforeStop();
            clickToolButton(QStringLiteral("PLAYSTOP"));
        });
    }
};
