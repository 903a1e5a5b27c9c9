// Difficulty tables in the real window: added through the menu's dialog
// from a file and from a server of the test's own on the loopback address,
// their levels in the tree, a level's charts in the chart list with the
// missing ones in grey, the status line, what table and level nodes refuse,
// the tables kept across a restart, an update with broken data, removal.
#include "controls/inputcodes.h"
#include "httpserver.h"
#include "mainwindow/addtabledialog.h"
#include "mainwindow/dialog.h"
#include "tables/tableshelf.h"
#include "treelistfixture.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

using namespace inputcodes;

namespace {

// The digests of chart number n: every byte n.
ChartIdentity identity(int n) {
    // Both digests are filled with the byte n, so charts with different n differ in every digest
    // byte.
    ChartIdentity id;
    id.Md5.fill(quint8(n));
    id.Sha256.fill(quint8(n));
    id.Known = true;
    return id;
}

// The hex text of chart n's md5, in the form a table's data lists it.
QByteArray md5(int n) {
    return chartidentity::hex(identity(n).Md5).toUtf8();
}

QByteArray sha256(int n) {
    return chartidentity::hex(identity(n).Sha256).toUtf8();
}

// level_order puts level 12 first. data_url is relative, so the data is found beside the header
// file.
const QByteArray kHeader = R"({"name":"Insane","symbol":"★","data_url":"data.json","level_order":["12"]})";

// Level 12, in the table's order: chart 1 by its sha256 (beside chart 2's
// md5, which is not looked at), a chart the catalogue lacks, chart 2 by
// md5, the lacking chart again, chart 1 again by md5; then other levels.
const QByteArray kData = "["
                         R"({"level":"12","sha256":")" +
                         sha256(1) + R"(","md5":")" + md5(2) +
                         R"(","title":"T1"},)"
                         R"({"level":12,"md5":")" +
                         md5(9) +
                         R"(","title":"Lacking","artist":"Someone",)"
                         R"("url":"https://example.org/pack.zip","url_diff":"https://example.org/diff.bme"},)"
                         R"({"level":"12","md5":")" +
                         md5(2) +
                         R"(","title":"T2"},)"
                         R"({"level":"12","md5":")" +
                         md5(9) +
                         R"(","title":"Lacking again"},)"
                         R"({"level":"12","md5":")" +
                         md5(1) +
                         R"(","title":"T1 by md5"},)"
                         R"({"level":"10","md5":")" +
                         md5(3) +
                         R"("},)"
                         R"({"level":2,"md5":")" +
                         md5(4) +
                         R"("},)"
                         R"({"level":"?","md5":")" +
                         md5(5) + R"("}])";

// The key of the first table node added.
const QString kTableKey = QStringLiteral("table:0");

class TablesWindowTest : public TreeListTest {
protected:
    void SetUp() override {
        TreeListTest::SetUp();
        // The table's files live apart from the program folder, in a temporary folder of their
        // own.
        ASSERT_TRUE(tableFiles.isValid());
        writeFile(QStringLiteral("header.json"), kHeader);
        writeFile(QStringLiteral("data.json"), kData);
    }

    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(tableFiles.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A short write fails set-up rather than leaving half a table.
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QString headerPath() const { return tableFiles.filePath(QStringLiteral("header.json")); }

    // An entry of the user's catalogue whose chart is number n.
    qint32 chart(const QString& title, int n, qint32 dir = 0) {
        // Reads the entry into the shared tBMSData, changes only its identity and writes it back.
        // The read comes first so that the write carries the entry's other fields unchanged.
        const qint32 index = entry(*window->blist, title, dir);
        window->blist->GetlBMSsData(index);
        tBMSData.Identity = identity(n);
        window->blist->SetlBMSsData(index);
        return index;
    }

    // Lets the window run until every fetch has ended.
    bool fetchesEnd() {
        // Waits with events running for up to 30 seconds; false means a fetch was still running.
        return QTest::qWaitFor([this] { return !window->tableShelf().fetching(); }, 30000);
    }

    // Adds the table through the menu and its dialog, as the user does.
    void addThroughTheDialog(const QString& address) {
        // mitables[10] opens the add-table dialog, which is then found as a child of the window.
        window->mitables[10]->trigger();
        auto* dialog = window->findChild<AddTableDialog*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->OKButton->isEnabled()) << "nothing to fetch yet";
        // With an address typed, the click on OK starts the fetch.
        dialog->address->setText(address);
        dialog->OKButton->click();
        ASSERT_TRUE(fetchesEnd());
    }

    QStringList nodeTexts(const QStringList& keys) const {
        QStringList texts;
        for (const QString& key : keys)
            texts.append(window->trvFolders->nodeText(key));
        return texts;
    }
    // The labels of the children of the first table node.
    QStringList levelLabels() const { return nodeTexts(window->trvFolders->childKeys(kTableKey)); }
    QStringList tableNames() const {
        QStringList names;
        // Only top-level nodes tagged table count, which skips the fixed nodes.
        for (const QString& key : window->trvFolders->childKeys({}))
            if (window->trvFolders->nodeTag(key) == QLatin1String("table"))
                names.append(window->trvFolders->nodeText(key));
        return names;
    }

    void clickLevel(const QString& label) {
        // Expanded, with events run, before the children are listed, so the level nodes are there
        // to find.
        window->trvFolders->setNodeExpanded(kTableKey, true);
        QCoreApplication::processEvents();
        for (const QString& key : window->trvFolders->childKeys(kTableKey))
            if (window->trvFolders->nodeText(key) == label) {
                window->trvFolders->selectNode(key);
                // Called directly after selecting, the way a mouse click on the node reaches the
                // window.
                window->trvFolders_NodeClick(key);
                return;
            }
        // A missing label fails the test without stopping it.
        ADD_FAILURE() << "no level " << label.toStdString();
    }

    QTemporaryDir tableFiles;
};

// level_order's 12 comes first, then numbers by value (2, given as a number, before 10, given as
// text), then the text level ?, each prefixed by the symbol.
const QStringList kLevels{QStringLiteral("★12"), QStringLiteral("★2"), QStringLiteral("★10"),
                          QStringLiteral("★?")};

// ---- adding ------------------------------------------------------------------

TEST_F(TablesWindowTest, AddedFromAFileShowsANodeAfterTheFixedOnesWithItsLevelsInOrder) {
    addThroughTheDialog(headerPath());
    const QStringList top = window->trvFolders->childKeys({});
    ASSERT_FALSE(top.isEmpty());
    // Table nodes come after every fixed node, the search node included.
    EXPECT_EQ(top.last(), kTableKey) << "after the search node";
    EXPECT_LT(top.indexOf(QStringLiteral("sresult")), top.indexOf(kTableKey));
    EXPECT_EQ(window->trvFolders->nodeText(kTableKey), QStringLiteral("Insane"));
    EXPECT_EQ(levelLabels(), kLevels) << "level_order first, then numbers by value, then texts";
}

TEST_F(TablesWindowTest, AddedFromTheLoopbackServerByItsPageAndAFileUrlAddsASecond) {
    tabletest::HttpServer server;
    // Registers a fixed body for one path on the loopback server.
    const auto serve = [&server](const char* path, const QByteArray& body) {
        tabletest::HttpServer::Answer answer;
        answer.body = body;
        server.answer(QString::fromUtf8(path), answer);
    };
    // The page names its header by a relative path, resolved against /bms/ to
    // /bms/json/header.json. The header's data_url starts with a slash, so it is taken from the
    // server root.
    serve("/bms/table.html",
          R"(<html><head><meta name="bmstable" content="json/header.json"></head></html>)");
    serve("/bms/json/header.json", R"({"name":"Web","symbol":"sl","data_url":"/data/charts.json"})");
    serve("/data/charts.json", R"([{"level":0,"md5":")" + md5(1) + R"("}])");
    // Added through addTable, not the dialog; the second table below goes through the dialog with
    // a file URL.
    window->addTable(server.url(QStringLiteral("/bms/table.html")).toString());
    ASSERT_TRUE(fetchesEnd());
    addThroughTheDialog(QUrl::fromLocalFile(headerPath()).toString());
    // Tables are listed in the order they were added.
    EXPECT_EQ(tableNames(), (QStringList{QStringLiteral("Web"), QStringLiteral("Insane")}));
    // kTableKey is the first table, Web, so its level reads as symbol sl before level 0.
    EXPECT_EQ(levelLabels(), QStringList{QStringLiteral("sl0")});
}

// ---- a level in the chart list -------------------------------------------------

TEST_F(TablesWindowTest, ALevelListsItsChartsInTheTablesOrderTheMissingOnesInGrey) {
    const qint32 packs = folder(QStringLiteral("packs"));
    chart(QStringLiteral("one"), 1, packs);
    chart(QStringLiteral("two"), 2, packs);
    // A second entry with chart 1, in the root folder; the level must still show chart 1 only
    // once.
    chart(QStringLiteral("one, a second copy"), 1);
    addThroughTheDialog(headerPath());
    // Cleared so that the last status comes from the click.
    statuses.clear();
    clickLevel(QStringLiteral("★12"));

    EXPECT_TRUE(window->lvwTable->isVisible());
    EXPECT_FALSE(window->lvwList->isVisible());
    // Traced: row one matches chart 1 by sha256, and its md5 of chart 2 is ignored. Lacking is
    // missing. T2 matches chart 2 by md5. The second md5(9) and the md5(1) entry repeat charts
    // already listed and are dropped.
    EXPECT_EQ(rows(window->lvwTable),
              (QStringList{QStringLiteral("one"), QStringLiteral("Lacking"), QStringLiteral("two")}))
        << "matched by sha256 before md5, each chart once";
    EXPECT_EQ(window->lvwTable->subItemText(2, QStringLiteral("ARTIST")), QStringLiteral("Someone"));
    EXPECT_EQ(window->lvwTable->itemTextColor(1), ListView::kDefaultColor);
    // Missing charts are drawn grey; held ones keep the list's default colour.
    EXPECT_EQ(window->lvwTable->itemTextColor(2), 0x808080u);
    EXPECT_EQ(window->lvwTable->itemTextColor(3), ListView::kDefaultColor);
    ASSERT_FALSE(statuses.isEmpty());
    // Two charts held out of three distinct charts.
    EXPECT_EQ(statuses.last(), QStringLiteral("2 / 3 charts of ★12 in the catalogue"));
    EXPECT_EQ(window->ListTitle, QStringLiteral("Insane ★12"));
}

TEST_F(TablesWindowTest, PropertiesShowWhereAMissingChartIsAndTheLevelsOfAHeldOne) {
    chart(QStringLiteral("one"), 1);
    addThroughTheDialog(headerPath());
    clickLevel(QStringLiteral("★12"));

    // Row 2 is the chart the catalogue lacks, so its lines come from the table's data.
    window->lvwTable->setFocusedItem(2);
    window->ShowProperties();
    Dialog* dialog = window->propertiesDialog();
    ASSERT_NE(dialog, nullptr);
    // Finds a printed line by its label, giving (none) when the label is absent.
    const auto value = [dialog](const QString& label) {
        for (const PropertyLine& line : dialog->printedLines())
            if (line.label == label) return line.value;
        return QStringLiteral("(none)");
    };
    EXPECT_EQ(value(QStringLiteral("URL:")), QStringLiteral("https://example.org/pack.zip"));
    EXPECT_EQ(value(QStringLiteral("URL_DIFF:")), QStringLiteral("https://example.org/diff.bme"));
    EXPECT_TRUE(dialog->text()->toPlainText().contains(QStringLiteral("https://example.org/diff.bme")));
    EXPECT_TRUE(dialog->text()->textInteractionFlags() & Qt::TextSelectableByMouse) << "selectable to copy";

    // Row 1 is held, so it shows the catalogue's title and the table levels that list it.
    window->lvwTable->setFocusedItem(1);
    window->ShowProperties();
    EXPECT_EQ(value(QStringLiteral("TITLE:")), QStringLiteral("one"));
    EXPECT_EQ(value(QStringLiteral("TABLES:")), QStringLiteral("Insane ★12"));
}

TEST_F(TablesWindowTest, HeldChartsGoToTheStackAndPlayTheMissingOnesOnlyBeep) {
    chart(QStringLiteral("one"), 1);
    addThroughTheDialog(headerPath());
    clickLevel(QStringLiteral("★12"));

    // Row 1 is held and row 2 is missing.
    select(window->lvwTable, {1, 2});
    int allowed = 0;
    const std::unique_ptr<QMimeData> mime = window->lvwTable->prepareDrag(&allowed);
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->urls().size(), 1) << "a missing chart has no file";
    droptest::dragAndDrop(window->lvwTemp, {20, 10}, mime.get(), Qt::CopyAction);
    // Ends the drag as the source sees it; no effect leaves the table list as it was.
    Q_EMIT window->lvwTable->dragComplete(kEffectNone);
    EXPECT_EQ(rows(window->lvwTemp), QStringList{QStringLiteral("one")});

    window->lvwTable->setFocusedItem(2);
    // A double-click on the missing row plays nothing and beeps once.
    const int before = beeps;
    Q_EMIT window->lvwTable->doubleClick();
    EXPECT_EQ(beeps, before + 1);
}

// ---- what the nodes refuse --------------------------------------------------------

TEST_F(TablesWindowTest, TableAndLevelNodesRefuseDeletesRenamesAndDropsWithABeep) {
    // A real folder holding one chart, used as the source of the drop below.
    const qint32 x = folder(QStringLiteral("X"));
    entry(*window->blist, QStringLiteral("a chart"), x);
    addThroughTheDialog(headerPath());
    window->trvFolders->setNodeExpanded(kTableKey, true);
    const QString level = window->trvFolders->childKeys(kTableKey).first();
    // The same refusals are checked on the table node and on its first level node.
    for (const QString& key : {kTableKey, level}) {
        SCOPED_TRACE(key.toStdString());
        window->trvFolders->selectNode(key);
        int before = beeps;
        // Delete and F2 each beep once and change nothing.
        QTest::keyClick(window->trvFolders, Qt::Key_Delete);
        EXPECT_EQ(beeps, before + 1);
        before = beeps;
        QTest::keyClick(window->trvFolders, Qt::Key_F2);
        EXPECT_EQ(beeps, before + 1);
        EXPECT_EQ(window->trvFolders->nodeText(kTableKey), QStringLiteral("Insane"));

        int allowed = -1;
        // DragNode names the node the drag would start from.
        window->DragNode = key;
        EXPECT_EQ(window->trvFolders->prepareDrag(&allowed), nullptr) << "a table node is not dragged";

        // Showing folder X puts its chart in the list so it can be dragged onto the node.
        click(x);
        select(window->lvwList, {1});
        const std::unique_ptr<QMimeData> mime = window->lvwList->prepareDrag(&allowed);
        before = beeps;
        droptest::dragAndDrop(window->trvFolders, nodePoint(key), mime.get(),
                              Qt::CopyAction | Qt::MoveAction);
        // The drop was refused, so the source is told of no effect.
        Q_EMIT window->lvwList->dragComplete(kEffectNone);
        EXPECT_EQ(beeps, before + 1);
        // Entry 1, the chart made above, keeps folder X, and nothing is added.
        EXPECT_EQ(window->blist->tables().entries[1].DirID, x) << "the chart stays in its folder";
        EXPECT_EQ(window->blist->lBMSsCount(), 1);
    }
    // After every attempt, the table still has the same four levels.
    EXPECT_EQ(levelLabels(), kLevels);
}

// ---- kept, updated, removed ----------------------------------------------------------

TEST_F(TablesWindowTest, TablesComeBackAfterARestartWithoutTheirFiles) {
    chart(QStringLiteral("one"), 1);
    addThroughTheDialog(headerPath());
    window->close();
    // Both source files go before the restart, so whatever comes back must be a kept copy.
    ASSERT_TRUE(QFile::remove(headerPath()));
    ASSERT_TRUE(QFile::remove(tableFiles.filePath(QStringLiteral("data.json"))));
    startAgain();
    // Beeps are counted again for the restarted window.
    platform::seams().beep = [this] { ++beeps; };
    EXPECT_EQ(tableNames(), QStringList{QStringLiteral("Insane")});
    EXPECT_EQ(levelLabels(), kLevels);
    clickLevel(QStringLiteral("★12"));
    // Only chart 1 is held: one of the three distinct charts of ★12.
    EXPECT_EQ(statuses.last(), QStringLiteral("1 / 3 charts of ★12 in the catalogue"));
}

TEST_F(TablesWindowTest, AnUpdateWithBrokenDataSaysSoAndKeepsTheLastGoodCopy) {
    addThroughTheDialog(headerPath());
    clickLevel(QStringLiteral("★12"));
    // The data stops inside an object, so it cannot be parsed.
    writeFile(QStringLiteral("data.json"), "[{\"level\": 1, \"md5\": ");
    window->trvFolders->selectNode(kTableKey);
    // mTbi[30] updates the selected table node.
    window->mTbi[30]->trigger();
    ASSERT_TRUE(fetchesEnd());
    EXPECT_TRUE(statuses.last().contains(QStringLiteral("no table data"))) << statuses.last().toStdString();
    EXPECT_TRUE(statuses.last().contains(QStringLiteral("the last good copy stays")));
    EXPECT_EQ(levelLabels(), kLevels);
    // With no chart in the catalogue, sha256(1) and md5(1) cannot be tied to one chart. sha256(1),
    // md5(9), md5(2) and md5(1) make four rows, and the repeated md5(9) is dropped.
    EXPECT_EQ(window->lvwTable->itemCount(), 4) << "four distinct digests, none in the catalogue";

    window->close();
    startAgain();
    EXPECT_EQ(levelLabels(), kLevels) << "the good copy is what was kept";

    // Mended, the table comes anew with すべて更新; the level on show follows.
    writeFile(QStringLiteral("data.json"), R"([{"level":"12","md5":")" + md5(7) + R"("}])");
    clickLevel(QStringLiteral("★12"));
    // mitables[20] updates every table, and the kept copy gives way to the single chart 7 at level
    // 12.
    window->mitables[20]->trigger();
    ASSERT_TRUE(fetchesEnd());
    EXPECT_EQ(levelLabels(), QStringList{QStringLiteral("★12")});
    EXPECT_EQ(window->lvwTable->itemCount(), 1);
    // The window stays on the table level view, which now shows the new data.
    EXPECT_EQ(window->CurrentFolder, frmMain::kTableView);
}

TEST_F(TablesWindowTest, DeleteFromTheTablesMenuForgetsItAndShowsTheRoot) {
    addThroughTheDialog(headerPath());
    clickLevel(QStringLiteral("★12"));
    window->trvFolders->selectNode(kTableKey);
    // mTbi[40] deletes the selected table.
    window->mTbi[40]->trigger();
    EXPECT_TRUE(tableNames().isEmpty());
    // The view falls back to folder 0, the root, in the ordinary chart list.
    EXPECT_EQ(window->CurrentFolder, 0);
    EXPECT_TRUE(window->lvwList->isVisible());
    window->close();
    // The removal is kept: a restart brings no table back.
    startAgain();
    EXPECT_TRUE(tableNames().isEmpty());
}

} // namespace
