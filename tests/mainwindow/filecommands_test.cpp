// The commands on the whole catalogue: New, Open and Save from the toolbar
// and the file menu, Quit, and the items that do nothing.
#include "actionfixture.h"

#include "filebytes.h"

#include <QFile>
#include <QGroupBox>
#include <functional>

namespace {

using cattest::s;

// Tree key of the catalogue root. In these tests a folder's node is keyed the same way by its id,
// so #1 is the first folder added.
const QString kRoot = QStringLiteral("#0");

// Triggers the button that the main toolbar holds under this key.
void toolbar(frmMain& w, const char* key) {
    w.tlbMain->button(QString::fromLatin1(key))->trigger();
}
// Sends the key to the window with Ctrl held, after making the window active.
void shortcut(frmMain& w, Qt::Key key) {
    w.activateWindow();
    QTest::keyClick(&w, key, Qt::ControlModifier);
}

class FileCommands : public UserActionTest {
protected:
    // Every test starts with one folder holding one chart, one chart in the root, and that folder
    // on show, so CurrentFolder is 1.
    void SetUp() override {
        UserActionTest::SetUp();
        const qint32 songs = addFolder(s("収録曲"), 0);
        addChart(s("root chart"), 0);
        addChart(s("song chart"), songs);
        choose(clsBMSList::KeyFor(songs));
    }

    // Save writes this list file and Open reads it, and the tests compare its bytes before and
    // after.
    QString listFile() const { return programFile(QStringLiteral("default.vsk")); }
    void toolbar(const char* key) { ::toolbar(*window, key); }
    void menu(int index) { window->mifile.value(index)->trigger(); }
};

// One way of giving New, Open and Save. EachWay runs each of its tests once per way.
struct Way {
    const char* name;
    std::function<void(frmMain&)> newList;
    std::function<void(frmMain&)> open;
    std::function<void(frmMain&)> save;
};

class EachWay : public FileCommands, public ::testing::WithParamInterface<Way> {};

TEST_P(EachWay, NewThenQuitLeavesAnEmptyList) {
    GetParam().newList(*window);
    EXPECT_EQ(blist().lBMSsCount(), 0);
    EXPECT_EQ(window->trvFolders->childKeys(QString()),
              (QStringList{kRoot, QStringLiteral("sresult"), QStringLiteral("duplicates")}));
    EXPECT_EQ(window->trvFolders->childKeys(kRoot), QStringList());
    EXPECT_TRUE(boxes.empty()) << "nothing is asked";

    // Index 64 of the file menu ends the run: exactly one exit code is recorded, and the list file
    // left behind loads with no charts and no folders.
    menu(64);
    ASSERT_EQ(exitCodes.size(), 1u);
    clsBMSList saved;
    ASSERT_TRUE(saved.ListLoad(listFile(), true));
    EXPECT_EQ(saved.lBMSsCount(), 0);
    EXPECT_EQ(saved.lDirCount(), 0);
}

TEST_P(EachWay, OpenRestoresTheLastSave) {
    GetParam().save(*window);
    const QByteArray saved = readBytes(listFile());
    addFolder(s("later"), 0);
    addChart(s("later chart"), 0);
    // Row 1 of the list on show is the folder's one chart. Deleting it gives Open a removal to
    // undo as well as the two additions.
    window->lvwList->setItemSelected(1, true);
    press(window->lvwList, Qt::Key_Delete);

    GetParam().open(*window);

    EXPECT_EQ(cattest::titles(blist()), (QStringList{s("root chart"), s("song chart")}));
    EXPECT_EQ(blist().lDirCount(), 1);
    EXPECT_EQ(window->trvFolders->nodeText(QStringLiteral("#1")), s("収録曲"));
    EXPECT_FALSE(window->trvFolders->hasNode(QStringLiteral("#2")));
    EXPECT_EQ(readBytes(listFile()), saved) << "Open writes nothing";
}

INSTANTIATE_TEST_SUITE_P(ToolbarMenuAndKeys, EachWay,
                         ::testing::Values(Way{"Toolbar", [](frmMain& w) { toolbar(w, "NEW"); },
                                               [](frmMain& w) { toolbar(w, "LOAD"); },
                                               [](frmMain& w) { toolbar(w, "SAVE"); }},
                                           Way{"FileMenu", [](frmMain& w) { w.mifile.value(0)->trigger(); },
                                               [](frmMain& w) { w.mifile.value(1)->trigger(); },
                                               [](frmMain& w) { w.mifile.value(2)->trigger(); }},
                                           Way{"Shortcuts", [](frmMain& w) { shortcut(w, Qt::Key_N); },
                                               [](frmMain& w) { shortcut(w, Qt::Key_O); },
                                               [](frmMain& w) { shortcut(w, Qt::Key_S); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileCommands, AfterNewAndOpenTheViewShowsTheRoot) {
    ASSERT_EQ(window->CurrentFolder, 1);
    toolbar("SAVE");
    toolbar("NEW");
    EXPECT_EQ(window->CurrentFolder, 0) << "folder 1 is no more";
    EXPECT_EQ(window->ListTitle, s("BMS Listのルート"));
    EXPECT_EQ(window->trvFolders->selectedKey(), kRoot);

    // Open keeps the search view, which names no folder. It leaves a folder on show for the root,
    // even folder #1, which the reopened list holds again.
    choose(QStringLiteral("sresult"));
    toolbar("LOAD");
    EXPECT_EQ(window->CurrentFolder, frmMain::kSearchView) << "the search view names no folder and stays";
    EXPECT_TRUE(window->frSearch->isVisible());

    choose(QStringLiteral("#1"));
    toolbar("LOAD");
    EXPECT_EQ(window->CurrentFolder, 0);
    EXPECT_EQ(itemTexts(*window->lvwList), QStringList{s("root chart")});
}

TEST_F(FileCommands, OpenWithoutAListFileWarnsAndKeepsTheCatalogue) {
    ASSERT_TRUE(QFile::remove(listFile()));
    toolbar("LOAD");
    // A missing list file gives exactly one message box, and Open leaves the two charts as they
    // were.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.text, s("listfile ") + listFile() + s("is not exist."));
    EXPECT_EQ(blist().lBMSsCount(), 2);
}

TEST_F(FileCommands, DisabledItemsDoNothing) {
    const QByteArray before = readBytes(listFile());
    // Items 3, 16 and 17 must be disabled. Triggering them anyway must not change the charts, the
    // list file or the exit codes.
    for (int index : {3, 16, 17}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(window->mifile.value(index)->isEnabled());
        menu(index);
    }
    EXPECT_EQ(blist().lBMSsCount(), 2);
    EXPECT_EQ(readBytes(listFile()), before);
    EXPECT_TRUE(exitCodes.empty());
}

} // namespace
