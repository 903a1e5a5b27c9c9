#include "archive/layer.h"
#include "archive/libarchivelayer.h"
#include "formatcases.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

using namespace archivetest;
using testsupport::fileMember;
using testsupport::folderMember;

namespace {

std::vector<arc::MemberInfo> listAll(arc::Layer& layer, const QString& path, const QString& pattern) {
    std::vector<arc::MemberInfo> members;
    const arc::ArcHandle handle = layer.openArchive(0, path, 0);
    if (handle == 0) return members;
    arc::MemberInfo info;
    for (qint32 r = layer.findFirst(handle, pattern, info); r == 0; r = layer.findNext(handle, info))
        members.push_back(info);
    layer.closeArchive(handle);
    return members;
}

class EveryFormat : public ::testing::TestWithParam<FormatCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(EveryFormat, ListsMembersWithTheirStoredFields) {
    const FormatCase& format = GetParam();
    const QByteArray chart = QByteArray("#TITLE test\r\n").repeated(20);
    const QString path = writeArchive(dir, QStringLiteral("pack") + QLatin1String(format.extension),
                                      format.write({fileMember(QStringLiteral("a.bms"), chart),
                                                    fileMember(QStringLiteral("sub/b.bme"), "x"),
                                                    fileMember(QStringLiteral("empty.wav"), QByteArray())}));
    ASSERT_FALSE(path.isEmpty());
    arc::LibarchiveLayer layer(format.format);
    const auto members = listAll(layer, path, QStringLiteral("*.*"));
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].path, QStringLiteral("a.bms"));
    EXPECT_EQ(members[0].originalSize, chart.size());
    EXPECT_EQ(members[1].path, QStringLiteral("sub/b.bme"));
    EXPECT_EQ(members[2].originalSize, 0);
    // 15 March 2001, 17:30:08 in the MS-DOS packing.
    EXPECT_EQ(members[0].dosDate, (21 << 9) | (3 << 5) | 15);
    EXPECT_EQ(members[0].dosTime, (17 << 11) | (30 << 5) | 4);
    if (format.format == arc::Format::Zip) {
        EXPECT_EQ(members[0].crc, testsupport::crc32(chart));
    }
    if (format.format == arc::Format::Rar) {
        EXPECT_EQ(members[0].crc, testsupport::crc32(chart));
        EXPECT_EQ(members[0].packedSize, chart.size());
        EXPECT_EQ(members[0].ratio, 1000);
    }
    if (format.format == arc::Format::Lha) {
        EXPECT_EQ(members[0].crc, testsupport::crc16(chart));
        EXPECT_EQ(members[0].method, QStringLiteral("-lh0-"));
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryFormat, ::testing::ValuesIn(kFormats), formatName);

} // namespace
