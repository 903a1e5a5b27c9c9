// The order the lists sort texts in. The tests run without a locale (LANG is
// cleared), where the Japanese collation applies.
#include "support/collation.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The texts in the order their ranks give, equal ranks joined by "=".
QString inOrder(const QStringList& texts, collation::Digits digits = collation::Digits::AsText) {
    // One rank per text, in the order of the texts; equal texts get equal ranks.
    const std::vector<quint32> ranks =
        collation::ranks(std::vector<QStringView>(texts.begin(), texts.end()), digits);
    // With no texts the loop below still runs once for rank 0 and gives an empty result.
    const quint32 last = ranks.empty() ? 0 : *std::max_element(ranks.begin(), ranks.end());
    QStringList out;
    // One group per rank from 0 up to the highest, groups joined by spaces: texts "b", "a", "b"
    // with ranks 1, 0, 1 give "a b=b".
    for (quint32 rank = 0; rank <= last; ++rank) {
        QStringList same;
        for (qsizetype i = 0; i < texts.size(); ++i)
            if (ranks[size_t(i)] == rank) same.append(texts[i]);
        out.append(same.join(u'='));
    }
    return out.join(u' ');
}

// One parameter set: the case name, the texts, how digits are compared and the expected line from
// inOrder.
struct OrderCase {
    const char* name;
    QStringList texts;
    collation::Digits digits;
    QString expected;
};

// Lets the test output show the case by name instead of raw bytes.
void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.name;
}

class CollationOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(CollationOrder, RanksTheTexts) {
    EXPECT_EQ(inOrder(GetParam().texts, GetParam().digits), GetParam().expected);
}

using collation::Digits;

// In EmptyTextFirst the empty text has rank 0 and prints as nothing, so the expected line starts
// with a space. The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollationOrder,
    ::testing::Values(
        // Gojūon order, hiragana and katakana together, voiced after unvoiced.
        OrderCase{"KanaInTheirOrder",
                  {QStringLiteral("さくら"), QStringLiteral("カタカナ"), QStringLiteral("あおい"),
                   QStringLiteral("いろは"), QStringLiteral("がっこう")},
                  Digits::AsText,
                  QStringLiteral("あおい いろは カタカナ がっこう さくら")},
        OrderCase{"LettersBeforeKanaBeforeKanji",
                  {QStringLiteral("漢字"), QStringLiteral("かんじ"), QStringLiteral("kanji")},
                  Digits::AsText,
                  QStringLiteral("kanji かんじ 漢字")},
        OrderCase{"LetterCaseAndWidthAfterTheLetters",
                  {QStringLiteral("Bob"), QStringLiteral("alice"), QStringLiteral("Carol"),
                   QStringLiteral("ａｌｂｅｒｔ")},
                  Digits::AsText,
                  QStringLiteral("ａｌｂｅｒｔ alice Bob Carol")},
        OrderCase{"DigitsAsTextByDefault",
                  {QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("145.5")},
                  Digits::AsText,
                  QStringLiteral("10 145.5 9")},
        OrderCase{"DigitsAsNumbersWhenAsked",
                  {QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("145.5"), QStringLiteral("150")},
                  Digits::AsNumbers,
                  QStringLiteral("9 10 145.5 150")},
        OrderCase{"EqualTextsShareARank",
                  {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")},
                  Digits::AsText,
                  QStringLiteral("a b=b")},
        OrderCase{"EmptyTextFirst", {QStringLiteral("a"), QString()}, Digits::AsText, QStringLiteral(" a")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Collation, BytesThatAreNoCharacterStillSort) {
    // Lone surrogates stand for bytes that were no character (see cp932.h).
    const QString escaped = QStringLiteral("a") + QChar(0xDC80) + QStringLiteral("b");
    // Besides the escaped text, one text is a lone surrogate alone.
    const QStringList texts{escaped, QStringLiteral("a"), QString(QChar(0xDCFF))};
    // Sorting must give one rank per text even for texts that hold lone surrogates.
    const std::vector<quint32> ranks = collation::ranks(std::vector<QStringView>(texts.begin(), texts.end()));
    ASSERT_EQ(ranks.size(), 3u);
    // Only the order of the first two texts is checked; the rank of the lone surrogate text is
    // left open.
    EXPECT_LT(ranks[1], ranks[0]) << "a comes before a longer text that begins with it";
}

// Two texts equal in their first kMaxCollatedChars characters and different only after them must
// share one rank.
TEST(Collation, OnlyTheFirstCharactersCount) {
    const QString head(collation::kMaxCollatedChars, QLatin1Char('x'));
    const QStringList texts{head + QStringLiteral("b"), head + QStringLiteral("a")};
    const std::vector<quint32> ranks = collation::ranks(std::vector<QStringView>(texts.begin(), texts.end()));
    EXPECT_EQ(ranks, (std::vector<quint32>{0, 0}));
}

TEST(Collation, JapaneseWithoutALocale) {
    // With LANG cleared the collation must report "ja".
    EXPECT_EQ(collation::localeName(), QByteArray("ja"));
}

} // namespace
