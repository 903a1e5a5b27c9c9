// The search view: a word found in title, artist or genre anywhere in the
// catalogue, results in catalogue order, and what happens when the user acts
// while the search lets the window run.
#include "actionfixture.h"

#include <QPushButton>
#include <functional>

namespace {

using cattest::s;

class Search : public UserActionTest {
protected:
    void SetUp() override {
        UserActionTest::SetUp();
        const qint32 folder = addFolder(s("F"), 0);
        addChart(s("Alpha"), folder, s("someone"), s("ABCD"));
        addChart(s("beta"), 0, s("x abc y"), s("pop"));
        addChart(s("gamma"), folder, s("nobody"), s("rock"));
        addChart(s("xabcx"), 0, s("nobody"), s("jazz"));
        choose(QStringLiteral("sresult"));
        statuses.clear();
    }

    void search(const QString& word) {
        window->txtSearchWord->setText(word);
        QTest::mouseClick(window->cmdSearch, Qt::LeftButton);
    }

    // Runs `action` the first time the search lets the window run.
    void duringTheSearch(std::function<void()> action) {
        const auto windowDoEvents = platform::seams().doEvents;
        platform::seams().doEvents = [this, windowDoEvents, action, done = false]() mutable {
            if (!done) {
                done = true;
                action();
            }
            windowDoEvents();
        };
    }

    QStringList results() { return itemTexts(*window->lvwSResult); }
    // Whether every result names the chart it shows.
    void expectResultsNameTheirCharts() {
        for (qint32 i = 1; i <= window->bsresult->lBMSsCount(); ++i) {
            const BMSData& result = window->bsresult->tables().entries[size_t(i)];
            ASSERT_GE(result.SourceIndex, 1) << i;
            ASSERT_LE(result.SourceIndex, blist().lBMSsCount()) << i;
            EXPECT_EQ(blist().tables().entries[size_t(result.SourceIndex)].Title, result.Title);
        }
    }
};

TEST_F(Search, FindsTheWordInAnyFieldInCatalogueOrder) {
    search(s("abc"));
    EXPECT_EQ(results(), (QStringList{s("Alpha"), s("beta"), s("xabcx")}))
        << "case does not matter, folders do not change the order";
    EXPECT_EQ(itemKeys(*window->lvwSResult),
              (QStringList{QStringLiteral("#1"), QStringLiteral("#2"), QStringLiteral("#3")}));
    expectResultsNameTheirCharts();
    // The result list's own progress follows the completion text.
    EXPECT_EQ(statuses,
              (QStringList{s("検索しています..."), s("検索完了."), s("リストを展開しています..."), {}}));
}

TEST_F(Search, TheWordIsOneStringBlanksIncluded) {
    search(s(" abc"));
    EXPECT_EQ(results(), QStringList{s("beta")});
}

TEST_F(Search, EnterInTheWordBoxSearches) {
    window->txtSearchWord->setText(s("gamma"));
    press(window->txtSearchWord, Qt::Key_Return);
    EXPECT_EQ(results(), QStringList{s("gamma")});
}

TEST_F(Search, ABlankWordKeepsTheResultsAndNoMatchEmptiesThem) {
    search(s("abc"));
    statuses.clear();
    for (const char* blank : {"   ", ""}) {
        search(s(blank));
        EXPECT_EQ(results().size(), 3);
        EXPECT_TRUE(statuses.isEmpty());
    }
    search(s("nothing like it"));
    EXPECT_TRUE(results().isEmpty());
    EXPECT_EQ(window->bsresult->lBMSsCount(), 0);
}

TEST_F(Search, ChartsRemovedMeanwhileAreNeitherFoundNorSkipped) {
    // The user removes the chart after the first match while the search runs.
    duringTheSearch([this] { blist().ListRemoveEntries({2}); });
    search(s("a"));
    EXPECT_EQ(results(), (QStringList{s("Alpha"), s("gamma"), s("xabcx")}));
    expectResultsNameTheirCharts();
}

TEST_F(Search, ASecondSearchReplacesTheOneRunning) {
    duringTheSearch([this] { search(s("gamma")); });
    search(s("a"));
    EXPECT_EQ(results(), QStringList{s("gamma")});
    EXPECT_EQ(window->bsresult->lBMSsCount(), 1) << "no match of the first search is left";
    expectResultsNameTheirCharts();
}

TEST_F(Search, ACatalogueReplacedMeanwhileEndsTheSearchWithoutResults) {
    duringTheSearch([this] { window->mifile.value(0)->trigger(); }); // New
    search(s("a"));
    EXPECT_EQ(blist().lBMSsCount(), 0);
    EXPECT_EQ(window->bsresult->lBMSsCount(), 0);
    EXPECT_TRUE(results().isEmpty());
}

} // namespace
