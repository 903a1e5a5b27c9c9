// The program's own pictures: every key the tree and the toolbar ask for is
// there and shows something of its own, and the build has rendered the
// application icon at every size it installs.
#include "controls/pictures.h"

#include <QImage>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Stops at the first pixel whose alpha is above zero; a fully transparent or zero-sized image
// gives false.
bool hasVisiblePixels(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) return true;
        }
    }
    return false;
}

void expectDistinctPictures(const ImageList& list, const QStringList& keys) {
    // Together with the contains check below, an equal count means the list holds exactly these
    // keys and nothing more.
    EXPECT_EQ(list.count(), keys.size());
    QList<QImage> seen;
    for (const QString& key : keys) {
        ASSERT_TRUE(list.contains(key)) << key.toStdString();
        const QList<QPixmap> resolutions = list.resolutions(key);
        // Each picture comes at two sizes: the base size first, then double.
        ASSERT_EQ(resolutions.size(), 2) << key.toStdString();
        EXPECT_EQ(resolutions[0].size(), list.imageSize());
        EXPECT_EQ(resolutions[1].size(), list.imageSize() * 2) << "for high-density screens";
        const QImage image = resolutions[0].toImage();
        EXPECT_TRUE(hasVisiblePixels(image)) << key.toStdString();
        // QImage equality compares pixels, so two keys that draw the same picture fail here even
        // if they are stored apart.
        EXPECT_FALSE(seen.contains(image)) << key.toStdString() << " looks like another picture";
        seen.append(image);
    }
}

TEST(PicturesTest, FolderImages) {
    expectDistinctPictures(pictures::folderImages(), {u"ROOT"_s, u"SRESULT"_s, u"DUPLICATES"_s, u"TABLE"_s,
                                                      u"LEVEL"_s, u"CLOSE"_s, u"OPEN"_s});
    // Folder pictures are 16×16, so their high-density copies checked above are 32×32.
    EXPECT_EQ(pictures::folderImages().imageSize(), QSize(16, 16));
}

TEST(PicturesTest, ToolbarImages) {
    expectDistinctPictures(pictures::toolbarImages(),
                           {u"NEW"_s, u"OPEN"_s, u"SAVE"_s, u"PLAY"_s, u"PLAYSTOP"_s, u"OPTION"_s});
}

TEST(PicturesTest, UnknownKeyGivesNoPicture) {
    EXPECT_TRUE(pictures::folderImages().icon(u"NOPE"_s).isNull());
    EXPECT_TRUE(pictures::folderImages().resolutions(u"NOPE"_s).isEmpty());
}

// The build renders the application icon into files at every size it installs.
std::vector<int> renderedSizes() {
    std::vector<int> sizes;
    // The build-defined size list is split at commas, so "16,32" gives {16, 32}; a piece that is
    // not a number becomes 0.
    for (const QString& size : QStringLiteral(VESK_ICON_SIZES).split(u','))
        sizes.push_back(size.toInt());
    return sizes;
}

QString renderedFile(int size) {
    // The size fills %1 in the file name inside the build's icon folder.
    return QStringLiteral(VESK_ICON_DIR "/vesk-%1.png").arg(size);
}

class RenderedIcon : public ::testing::TestWithParam<int> {};

TEST_P(RenderedIcon, IsASquarePictureWithADrawingOnIt) {
    const int size = GetParam();
    const QImage icon(renderedFile(size));
    // A null image means the file is missing or unreadable; the size and colour checks would be
    // meaningless, so the test stops.
    ASSERT_FALSE(icon.isNull()) << renderedFile(size).toStdString();
    EXPECT_EQ(icon.size(), QSize(size, size));
    EXPECT_TRUE(icon.hasAlphaChannel()) << "the rounded corners show the desktop behind";
    // Only fully opaque pixels count, so the half-transparent edge pixels of the rounded corners
    // do not add colours.
    QSet<QRgb> opaqueColours;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            if (qAlpha(icon.pixel(x, y)) == 255) opaqueColours.insert(icon.pixel(x, y));
    EXPECT_GE(opaqueColours.size(), 3) << "lanes, notes and the judgement line on the background";
}

// The sizes are read once when the suite is set up, and each test is named by its size.
INSTANTIATE_TEST_SUITE_P(Sizes, RenderedIcon, ::testing::ValuesIn(renderedSizes()),
                         [](const auto& info) { return std::to_string(info.param); });

TEST(PicturesTest, IconIsRenderedAtTheDesktopsUsualSizes) {
    const std::vector<int> sizes = renderedSizes();
    // Menus and panels ask for the small ones, the window compiles in the largest.
    for (int usual : {16, 32, 48, 256})
        EXPECT_NE(std::find(sizes.begin(), sizes.end(), usual), sizes.end()) << usual;
}

} // namespace
