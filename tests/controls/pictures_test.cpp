// The program's own pictures: every key the tree and the toolbar ask for is
// there and shows something of its own, and the installed application icon is
// the one the program paints.
#include "controls/pictures.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

bool hasVisiblePixels(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) return true;
        }
    }
    return false;
}

void expectDistinctPictures(const ImageList& list, const QStringList& keys) {
    EXPECT_EQ(list.count(), keys.size());
    QList<QImage> seen;
    for (const QString& key : keys) {
        ASSERT_TRUE(list.contains(key)) << key.toStdString();
        const QList<QPixmap> resolutions = list.resolutions(key);
        ASSERT_EQ(resolutions.size(), 2) << key.toStdString();
        EXPECT_EQ(resolutions[0].size(), list.imageSize());
        EXPECT_EQ(resolutions[1].size(), list.imageSize() * 2) << "for high-density screens";
        const QImage image = resolutions[0].toImage();
        EXPECT_TRUE(hasVisiblePixels(image)) << key.toStdString();
        EXPECT_FALSE(seen.contains(image)) << key.toStdString() << " looks like another picture";
        seen.append(image);
    }
}

TEST(PicturesTest, FolderImages) {
    expectDistinctPictures(pictures::folderImages(), {u"ROOT"_s, u"SRESULT"_s, u"CLOSE"_s, u"OPEN"_s});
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

TEST(PicturesTest, InstalledIconIsThePaintedOne) {
    QImage installed(QString::fromUtf8(VESK_ICON_FILE));
    ASSERT_FALSE(installed.isNull()) << VESK_ICON_FILE;
    EXPECT_EQ(installed.size(), QSize(256, 256));
    const QImage painted = pictures::renderApplicationIcon(256);
    EXPECT_EQ(installed.convertToFormat(QImage::Format_ARGB32),
              painted.convertToFormat(QImage::Format_ARGB32));
    EXPECT_FALSE(pictures::applicationIcon().availableSizes().isEmpty());
}

} // namespace
