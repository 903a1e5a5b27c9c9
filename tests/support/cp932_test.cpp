#include "support/cp932.h"

#include <gtest/gtest.h>

namespace {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

struct CodecCase {
    const char* name;
    QString text;
    QByteArray encoded;
};

class Cp932RoundTrip : public ::testing::TestWithParam<CodecCase> {};

TEST_P(Cp932RoundTrip, EncodesAndDecodesExactly) {
    const CodecCase& c = GetParam();
    EXPECT_EQ(cp932::encode(c.text), c.encoded);
    EXPECT_EQ(cp932::decode(c.encoded), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Cp932RoundTrip,
    ::testing::Values(CodecCase{"Ascii", QStringLiteral("abc 123"), QByteArray("abc 123")},
                      CodecCase{"Empty", QString(), QByteArray()},
                      // あ is 82 A0; a three-character text with one double-byte character takes four bytes.
                      CodecCase{"OneDoubleByteCharacter", QStringLiteral("aあb"),
                                bytes({'a', 0x82, 0xA0, 'b'})},
                      CodecCase{"HalfWidthKatakana", QStringLiteral("ﾌｧｲﾙ"), bytes({0xCC, 0xA7, 0xB2, 0xD9})},
                      CodecCase{"Kanji", QStringLiteral("展開"), bytes({0x93, 0x57, 0x8A, 0x4A})},
                      CodecCase{"SecondByteIsBackslash", QStringLiteral("表"), bytes({0x95, 0x5C})},
                      CodecCase{"NecRowThirteen", QStringLiteral("Ⅰ"), bytes({0x87, 0x54})},
                      // Outside code page 932: the whole text goes as marked UTF-8.
                      CodecCase{"AccentedLatin", QStringLiteral("café"),
                                QByteArray("\xEF\xBB\xBF"
                                           "caf\xC3\xA9")},
                      CodecCase{"HangulWithJapanese", QStringLiteral("あ한"),
                                QByteArray("\xEF\xBB\xBF\xE3\x81\x82\xED\x95\x9C")},
                      CodecCase{"Emoji", QStringLiteral("x🎵"), QByteArray("\xEF\xBB\xBFx\xF0\x9F\x8E\xB5")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp932, UndecodableBytesBecomeReplacementCharacters) {
    // A lead byte at the very end, a lead byte with an impossible trail, and 0x80.
    EXPECT_EQ(cp932::decode(bytes({'a', 0x82})), QStringLiteral("a\uFFFD"));
    EXPECT_EQ(cp932::decode(bytes({0x82, 0x20})), QStringLiteral("\uFFFD "));
    EXPECT_EQ(cp932::decode(bytes({0x80})), QStringLiteral("\uFFFD"));
}

TEST(Cp932, PlainDecodingIgnoresTheUtf8Mark) {
    EXPECT_NE(cp932::decodePlain(QByteArray("\xEF\xBB\xBF"
                                            "a")),
              QStringLiteral("a"));
    EXPECT_EQ(cp932::decode(QByteArray("\xEF\xBB\xBF"
                                       "a")),
              QStringLiteral("a"));
}

TEST(Cp932, CutNeverSplitsADoubleByteCharacter) {
    const QString text = QStringLiteral("aあい"); // 61 82A0 82A2
    EXPECT_EQ(cp932::encode(text, 5), bytes({'a', 0x82, 0xA0, 0x82, 0xA2}));
    EXPECT_EQ(cp932::encode(text, 4), bytes({'a', 0x82, 0xA0}));
    EXPECT_EQ(cp932::encode(text, 2), bytes({'a'}));
    EXPECT_EQ(cp932::encode(text, 0), QByteArray());
}

TEST(Cp932, CutNeverSplitsAUtf8Sequence) {
    const QString text = QStringLiteral("é한"); // C3 A9, ED 95 9C after the mark
    EXPECT_EQ(cp932::encode(text, 7), QByteArray("\xEF\xBB\xBF\xC3\xA9"));
    EXPECT_EQ(cp932::encode(text, 4), QByteArray("\xEF\xBB\xBF"));
    EXPECT_EQ(cp932::decode(cp932::encode(text, 7)), QStringLiteral("é"));
}

TEST(Cp932, CanEncodeTellsTheTwoKindsApart) {
    EXPECT_TRUE(cp932::canEncode(QStringLiteral("ﾃｽﾄ テスト test")));
    EXPECT_FALSE(cp932::canEncode(QStringLiteral("naïve")));
}

} // namespace
