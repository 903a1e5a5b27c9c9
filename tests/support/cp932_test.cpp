#include "support/cp932.h"
#include "support/displaytext.h"

#include <gtest/gtest.h>
#include <random>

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

// ---- texts that keep their bytes ----

// The unit that a byte outside every character stands for, and the mark that
// follows a character read in another form than the one Windows writes.
QString kept(int byte) {
    return QString(QChar(cp932::escapedByte(static_cast<unsigned char>(byte))));
}
QString formMark(int lead) {
    return QString(QChar(cp932::formMark(static_cast<unsigned char>(lead))));
}
const QString kUtf8Mark = QString(QChar(0xFEFF));

std::string hex(const QByteArray& b) {
    return b.toHex(' ').toStdString();
}

class LosslessTexts : public ::testing::TestWithParam<CodecCase> {};

TEST_P(LosslessTexts, DecodeToTheirUnitsAndEncodeBackToTheSameBytes) {
    const CodecCase& c = GetParam();
    EXPECT_EQ(cp932::decodeLossless(c.encoded), c.text);
    EXPECT_EQ(hex(cp932::encode(c.text)), hex(c.encoded));
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, LosslessTexts,
    ::testing::Values(
        CodecCase{"LeadByteAtTheEnd", QStringLiteral("a") + kept(0x82), bytes({'a', 0x82})},
        CodecCase{"LeadByteBeforeABlankKeepsTheBlank", kept(0x82) + QStringLiteral(" x"),
                  bytes({0x82, ' ', 'x'})},
        // 85 82 is no character: only 85 is kept, and 82 A0 is still あ.
        CodecCase{"UnassignedPairKeepsTheNextCharacter", kept(0x85) + QStringLiteral("あ"),
                  bytes({0x85, 0x82, 0xA0})},
        CodecCase{"LeadByteBeforeALineBreak", kept(0x9F) + QStringLiteral("\r\n"), bytes({0x9F, '\r', '\n'})},
        CodecCase{"SingleBytesThatAreNoCharacter",
                  kept(0x80) + kept(0xA0) + kept(0xFD) + kept(0xFE) + kept(0xFF),
                  bytes({0x80, 0xA0, 0xFD, 0xFE, 0xFF})},
        // Code page 932 maps its user-defined rows to private use; kept bytes never land there.
        CodecCase{"UserDefinedCharacterIsPrivateUse", QString(QChar(0xE000)), bytes({0xF0, 0x40})},
        CodecCase{"WindowsFormNeedsNoMark", QStringLiteral("≒"), bytes({0x81, 0xE0})},
        CodecCase{"NecFormOfAJisSymbol", QStringLiteral("≒") + formMark(0x87), bytes({0x87, 0x90})},
        CodecCase{"NecSelectedIbmKanji", QString(QChar(0x7E8A)) + formMark(0xED), bytes({0xED, 0x40})},
        CodecCase{"IbmFormOfANecRomanNumeral", QStringLiteral("Ⅰ") + formMark(0xFA), bytes({0xFA, 0x4A})},
        // ¬ has three forms: 81 CA is the one Windows writes.
        CodecCase{"ThirdFormOfNot",
                  QStringLiteral("a￢") + formMark(0xEE) + QStringLiteral("￢") + formMark(0xFA),
                  bytes({'a', 0xEE, 0xF9, 0xFA, 0x54})},
        CodecCase{"Utf8WithAStrayByte", QStringLiteral("café") + kept(0xFF),
                  QByteArray("\xEF\xBB\xBF"
                             "caf\xC3\xA9\xFF")},
        // The UTF-8 form cannot hold a lone surrogate: the kept byte goes as itself.
        CodecCase{"KeptByteBetweenCharactersOutsideCodePage",
                  QStringLiteral("한") + kept(0x82) + QStringLiteral("é"),
                  QByteArray("\xEF\xBB\xBF\xED\x95\x9C\x82\xC3\xA9")},
        CodecCase{"Utf8CutShortKeepsTheNextCharacter",
                  QStringLiteral("é") + kept(0xE3) + kept(0x81) + QStringLiteral("A"),
                  QByteArray("\xEF\xBB\xBF\xC3\xA9\xE3\x81"
                             "A")},
        CodecCase{"Utf8EncodedSurrogateIsKeptAsBytes",
                  QStringLiteral("é") + kept(0xED) + kept(0xB0) + kept(0x80),
                  QByteArray("\xEF\xBB\xBF\xC3\xA9\xED\xB0\x80")},
        CodecCase{"Utf8OverlongSlashIsKeptAsBytes", QStringLiteral("é") + kept(0xC0) + kept(0xAF),
                  QByteArray("\xEF\xBB\xBF\xC3\xA9\xC0\xAF")},
        // U+10080 ends in the unit DC80, but as half of a pair it is a character.
        CodecCase{"SupplementaryCharacterEndingLikeAKeptByte", QString::fromUcs4(U"\U00010080"),
                  QByteArray("\xEF\xBB\xBF\xF0\x90\x82\x80")},
        // Marked texts that code page 932 could hold keep their mark as a U+FEFF.
        CodecCase{"MarkBeforeAsciiText", kUtf8Mark + QStringLiteral("abc"),
                  QByteArray("\xEF\xBB\xBF"
                             "abc")},
        CodecCase{"MarkBeforeJapaneseText", kUtf8Mark + QStringLiteral("あ"),
                  QByteArray("\xEF\xBB\xBF\xE3\x81\x82")},
        CodecCase{"MarkAlone", kUtf8Mark, QByteArray("\xEF\xBB\xBF")},
        CodecCase{"MarkBeforeAKeptByte", kUtf8Mark + kept(0xC3) + QStringLiteral("x"),
                  QByteArray("\xEF\xBB\xBF\xC3x")},
        CodecCase{"MarkBeforeATextWithItsOwnByteOrderMark", kUtf8Mark + kUtf8Mark + QStringLiteral("a"),
                  QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                             "a")},
        CodecCase{"OwnByteOrderMarkBeforeTextOutsideCodePage", kUtf8Mark + QStringLiteral("é"),
                  QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xC3\xA9")},
        // Not the mark: EF BB alone is a lead byte without a partner and a half-width katakana.
        CodecCase{"MarkThatIsNotOne", kept(0xEF) + QStringLiteral("ｻｱ"), bytes({0xEF, 0xBB, 0xB1})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp932, EveryTextOfOneOrTwoBytesComesBackExactly) {
    for (int first = 0; first < 256; ++first) {
        const QByteArray one = bytes({first});
        ASSERT_EQ(hex(cp932::encode(cp932::decodeLossless(one))), hex(one));
        for (int second = 0; second < 256; ++second) {
            const QByteArray two = bytes({first, second});
            ASSERT_EQ(hex(cp932::encode(cp932::decodeLossless(two))), hex(two));
        }
    }
}

// Random byte strings, drawn from bytes that matter to the decoder so that
// lead bytes, other forms, stray bytes and the UTF-8 mark meet often.
class RandomBytes {
public:
    explicit RandomBytes(unsigned seed)
        : rng_(seed) {}

    QByteArray next() {
        static constexpr unsigned char kInteresting[] = {
            'a',  ' ',  '\\', 0x00, 0x7F, 0x80, 0x81, 0x82, 0x85, 0x87, 0x90, 0x9F, 0xA0, 0xA9,
            0xBB, 0xBF, 0xC0, 0xC3, 0xDF, 0xE0, 0xE3, 0xED, 0xEE, 0xEF, 0xF0, 0xF4, 0xF9, 0xFA,
            0xFC, 0xFD, 0xFE, 0xFF, 0x40, 0x4A, 0x54, 0x5C, 0x7E, 0xE6, 0xF8, 0x9A};
        QByteArray out;
        const int length = std::uniform_int_distribution<int>(0, 24)(rng_);
        const bool marked = std::bernoulli_distribution(0.3)(rng_);
        if (marked) out += "\xEF\xBB\xBF";
        for (int i = 0; i < length; ++i) {
            if (std::bernoulli_distribution(0.5)(rng_))
                out += char(kInteresting[std::uniform_int_distribution<size_t>(0, std::size(kInteresting) -
                                                                                      1)(rng_)]);
            else
                out += char(std::uniform_int_distribution<int>(0, 255)(rng_));
        }
        return out;
    }

private:
    std::mt19937 rng_;
};

TEST(Cp932, RandomBytesComeBackExactly) {
    RandomBytes random(932);
    for (int n = 0; n < 200000; ++n) {
        const QByteArray b = random.next();
        ASSERT_EQ(hex(cp932::encode(cp932::decodeLossless(b))), hex(b));
    }
}

TEST(Cp932, CutTextsAreThePrefixThatFitsAndStayAsTheyAre) {
    RandomBytes random(65535);
    for (int n = 0; n < 5000; ++n) {
        const QByteArray b = random.next();
        const QString text = cp932::decodeLossless(b);
        for (qsizetype limit = 0; limit <= b.size(); ++limit) {
            const QByteArray cut = cp932::encode(text, limit);
            SCOPED_TRACE(hex(b) + " cut to " + std::to_string(limit));
            ASSERT_LE(cut.size(), limit);
            ASSERT_TRUE(b.startsWith(cut));
            // Nothing is dropped that would have fitted: the next character
            // takes at most two bytes, or four in UTF-8.
            ASSERT_GT(cut.size(), limit - (b.startsWith("\xEF\xBB\xBF") ? 4 : 2));
            // What is stored loads and saves again as the same bytes.
            ASSERT_EQ(hex(cp932::encode(cp932::decodeLossless(cut))), hex(cut));
        }
    }
}

TEST(Cp932, EncodingInPlaceWritesWhatEncodeGives) {
    // Random texts of both kinds, kept bytes and form marks among them, and
    // texts with runs of ASCII of every length, whole and cut.
    RandomBytes random(31);
    std::vector<QString> texts{QString(), QStringLiteral("/home/player/BMS/pack01/song.bme"),
                               QStringLiteral("abcdefgh曲名ijk"), QStringLiteral("é in a path"),
                               QString(QChar(0xFEFF)) + QStringLiteral("ascii behind a mark")};
    for (int n = 0; n < 20000; ++n)
        texts.push_back(cp932::decodeLossless(random.next()));
    for (const QString& text : texts) {
        for (const qsizetype limit : {qsizetype(-1), qsizetype(3), text.size()}) {
            const QByteArray expected = cp932::encode(text, limit);
            QByteArray out(cp932::maxEncodedSize(text.size()), '\0');
            const qsizetype written = cp932::encodeInto(text, out.data(), limit);
            ASSERT_EQ(hex(out.first(written)), hex(expected)) << "limit " << limit;
        }
    }
}

TEST(Cp932, KeptLeadByteIsNotTakenForHalfACharacterWhenCut) {
    // The last byte 82 stands alone: a cut at three bytes keeps it.
    const QString text = QStringLiteral("aあ") + kept(0x82);
    EXPECT_EQ(hex(cp932::encode(text, 4)), hex(bytes({'a', 0x82, 0xA0, 0x82})));
    EXPECT_EQ(hex(cp932::encode(text, 3)), hex(bytes({'a', 0x82, 0xA0})));
    // In UTF-8 a kept byte that looks like a continuation is still a character of its own.
    const QString utf8 = QStringLiteral("é") + kept(0xA9) + kept(0xA9);
    EXPECT_EQ(hex(cp932::encode(utf8, 6)), hex(QByteArray("\xEF\xBB\xBF\xC3\xA9\xA9")));
}

TEST(Cp932, KeptBytesAndFormMarksCanBeEncoded) {
    EXPECT_TRUE(cp932::canEncode(kept(0x80) + QStringLiteral("≒") + formMark(0x87)));
    EXPECT_FALSE(cp932::canEncode(QString(QChar(0xD800))));
    EXPECT_FALSE(cp932::canEncode(QString(QChar(0xDD00))));
}

TEST(Cp932, StrayFormMarkIsDroppedAndABrokenSurrogateBecomesAReplacementCharacter) {
    EXPECT_EQ(cp932::encode(QStringLiteral("a") + formMark(0x87)), QByteArray("a"));
    // Not text that any file gave us, but it must still be written as something.
    EXPECT_EQ(hex(cp932::encode(QStringLiteral("é") + QChar(0xD800))),
              hex(QByteArray("\xEF\xBB\xBF\xC3\xA9\xEF\xBF\xBD")));
}

TEST(Cp932, LossyDecodingStillShowsReplacementCharacters) {
    // Texts that are only shown (archive listings) keep the old decoding.
    EXPECT_EQ(cp932::decode(bytes({0x87, 0x90, 0xFF})), QStringLiteral("≒\uFFFD"));
}

// ---- what the user is shown ----

struct DisplayCase {
    const char* name;
    QString stored;
    QString shown;
};

class DisplayTexts : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayTexts, ShowKeptBytesAsReplacementCharacters) {
    EXPECT_EQ(support::displayText(GetParam().stored), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DisplayTexts,
    ::testing::Values(
        DisplayCase{"PlainText", QStringLiteral("雨の日 ﾃｽﾄ"), QStringLiteral("雨の日 ﾃｽﾄ")},
        DisplayCase{"KeptBytes", QStringLiteral("a") + kept(0x82) + kept(0xFF) + QStringLiteral("b"),
                    QStringLiteral("a\uFFFD\uFFFDb")},
        DisplayCase{"FormMarkIsInvisible", QStringLiteral("髙") + formMark(0xEE) + QStringLiteral("橋"),
                    QStringLiteral("髙橋")},
        DisplayCase{"SupplementaryCharacterStays", QString::fromUcs4(U"x\U00010080🎵"),
                    QString::fromUcs4(U"x\U00010080🎵")},
        DisplayCase{"BrokenSurrogates", QString(QChar(0xD800)) + QStringLiteral("a") + QChar(0xDE00),
                    QStringLiteral("\uFFFDa\uFFFD")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayText, ShowsWhatALoadedTextHolds) {
    const QString stored =
        cp932::decodeLossless(bytes({0x83, 0x65, 0x83, 0x58, 0x83, 0x67, 0x87, 0x90, 0xA0}));
    EXPECT_EQ(support::displayText(stored), QStringLiteral("テスト≒\uFFFD"));
}

} // namespace
