// The find goes through every entry of a large catalogue while the search
// collects matches, so it uses a matcher prepared once per word. It must find
// exactly what a case-insensitive "contains" finds, in every script.
#include "catalogue_testing.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Letters with case in several scripts (full-width Latin, Greek with its two
// small sigmas, Cyrillic, a Deseret pair outside the first plane), letters
// without case, and blanks.
const QStringList kPieces = {
    QStringLiteral("a"),
    QStringLiteral("A"),
    QStringLiteral("ａ"),
    QStringLiteral("Ａ"),
    QStringLiteral("Σ"),
    QStringLiteral("σ"),
    QStringLiteral("ς"),
    QStringLiteral("Ж"),
    QStringLiteral("ж"),
    QStringLiteral("ß"),
    QStringLiteral("ｱ"),
    QStringLiteral("あ"),
    QStringLiteral(" "),
    QString(QChar(0xD801)) + QChar(0xDC00), // 𐐀
    QString(QChar(0xD801)) + QChar(0xDC28), // 𐐨
};

QString randomText(std::mt19937& random, int maxPieces) {
    QString text;
    for (int n = int(random() % (maxPieces + 1)); n > 0; --n)
        text += kPieces[qsizetype(random() % kPieces.size())];
    return text;
}

TEST(FindMatcher, MatchesExactlyWhatACaseInsensitiveContainsMatches) {
    std::mt19937 random(2024);
    for (int round = 0; round < 300; ++round) {
        clsBMSList list;
        for (int i = 0; i < 20; ++i)
            cattest::addEntry(list, randomText(random, 8), 0, randomText(random, 8), randomText(random, 8));
        QString word = randomText(random, 3);
        if (word.isEmpty()) word = kPieces[0];

        std::vector<qint32> expected;
        for (qint32 i = 1; i <= list.lBMSsCount(); ++i) {
            const BMSData& e = list.tables().entries[size_t(i)];
            if (e.Artist.contains(word, Qt::CaseInsensitive) || e.Title.contains(word, Qt::CaseInsensitive) ||
                e.Genre.contains(word, Qt::CaseInsensitive))
                expected.push_back(i);
        }
        std::vector<qint32> found;
        for (qint32 i = list.listFindFirst(word); i != 0; i = list.listFindNext())
            found.push_back(i);
        ASSERT_EQ(found, expected) << "round " << round << " word " << word.toStdString();
    }
}

} // namespace

namespace {

std::vector<qint32> allMatches(clsBMSList& list, const QString& word) {
    std::vector<qint32> found;
    for (qint32 i = list.listFindFirst(word); i != 0; i = list.listFindNext())
        found.push_back(i);
    return found;
}

// The folded texts are made once per change of the catalogue; every kind of
// change must show in the next search.
TEST(FindMatcher, FollowsEveryChangeOfTheCatalogue) {
    clsBMSList list;
    cattest::addEntry(list, QStringLiteral("Alpha"), 0);
    cattest::addEntry(list, QStringLiteral("Beta"), 0);
    EXPECT_EQ(allMatches(list, QStringLiteral("ALP")), std::vector<qint32>{1});

    cattest::addEntry(list, QStringLiteral("Gamma"), 0, QStringLiteral("alpine"));
    EXPECT_EQ(allMatches(list, QStringLiteral("alp")), (std::vector<qint32>{1, 3})) << "a chart filed at the end";

    list.GetlBMSsData(1);
    tBMSData.Title = QStringLiteral("Zeta");
    list.SetlBMSsData(1);
    EXPECT_EQ(allMatches(list, QStringLiteral("alp")), std::vector<qint32>{3}) << "a chart rewritten";

    list.ListSwap(1, 3);
    EXPECT_EQ(allMatches(list, QStringLiteral("alp")), std::vector<qint32>{1}) << "charts swapped";

    list.ListRemove(2);
    EXPECT_EQ(allMatches(list, QStringLiteral("zeta")), std::vector<qint32>{2}) << "a chart removed";

    list.ListClear();
    EXPECT_TRUE(allMatches(list, QStringLiteral("a")).empty()) << "the catalogue emptied";
}

} // namespace
