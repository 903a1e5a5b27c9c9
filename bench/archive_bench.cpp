// Reading a large table of contents, extracting the members an import asks
// for through a member list, and telling that a large program holds no archive.
#include "archive/carc7zip.h"
#include "archive/carcunlha.h"
#include "archive/carcunrar.h"
#include "archive/carcunzip.h"
#include "archive/modarcglobal.h"
#include "archivewriters.h"
#include "support/cp932.h"
#include "support/globals.h"
#include "support/modsub.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using testsupport::ArchiveMember;

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// 10,000 charts in 100 folders: the table of contents of a large pack.
QList<ArchiveMember> tenThousandCharts() {
    QList<ArchiveMember> members;
    for (int i = 0; i < 10000; ++i)
        members.append(testsupport::fileMember(QStringLiteral("パック/曲 %1/譜面 %2.bms").arg(i / 100).arg(i),
                                               QByteArray("#TITLE chart\r\n")));
    return members;
}

QString written(const QString& name, const QByteArray& bytes) {
    const QString file = scratch().filePath(name);
    testsupport::writeBytes(file, bytes);
    return file;
}

const QString& tenThousandMemberZip() {
    static const QString path =
        written(QStringLiteral("10000.zip"), testsupport::zipArchive(tenThousandCharts()));
    return path;
}

// 2,000 members of 50 KB of noise (keysounds do not compress much).
const QString& twoThousandMemberZip() {
    static const QString path = [] {
        QRandomGenerator random(42);
        QList<ArchiveMember> members;
        for (int i = 0; i < 2000; ++i) {
            QByteArray data(50 * 1024, Qt::Uninitialized);
            random.fillRange(reinterpret_cast<quint32*>(data.data()), data.size() / 4);
            members.append(testsupport::fileMember(QStringLiteral("pack/sound %1.wav").arg(i), data));
        }
        const QString file = scratch().filePath(QStringLiteral("2000.zip"));
        testsupport::writeBytes(file, testsupport::zipArchive(members));
        return file;
    }();
    return path;
}

template <typename Wrapper> void listTenThousand(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        Wrapper wrapper;
        const qint16 count = wrapper.SetArcFile(path, QStringLiteral("*.bm?"));
        if (count != 10000) state.SkipWithError("wrong member count");
        benchmark::DoNotOptimize(count);
    }
}

void SetArcFileOf10000Members(benchmark::State& state) {
    listTenThousand<cArcUnzip>(state, tenThousandMemberZip());
}
BENCHMARK(SetArcFileOf10000Members)->Unit(benchmark::kMillisecond)->UseRealTime();

void SetArcFileOf10000RarMembers(benchmark::State& state) {
    static const QString path =
        written(QStringLiteral("10000.rar"), testsupport::rar4Archive(tenThousandCharts()));
    listTenThousand<cArcUnrar>(state, path);
}
BENCHMARK(SetArcFileOf10000RarMembers)->Unit(benchmark::kMillisecond)->UseRealTime();

void SetArcFileOf10000LzhMembers(benchmark::State& state) {
    static const QString path =
        written(QStringLiteral("10000.lzh"), testsupport::lzhArchive(tenThousandCharts()));
    listTenThousand<cArcUnlha>(state, path);
}
BENCHMARK(SetArcFileOf10000LzhMembers)->Unit(benchmark::kMillisecond)->UseRealTime();

// A solid 7z (LZMA2) of the same members: the listing decodes the compressed
// header and none of the members' data. Compare with SetArcFileOf10000Members.
void SetArcFileOf10000SevenZipMembers(benchmark::State& state) {
    static const QString path =
        written(QStringLiteral("10000.7z"), testsupport::sevenZipArchive(tenThousandCharts()));
    listTenThousand<cArc7zip>(state, path);
}
BENCHMARK(SetArcFileOf10000SevenZipMembers)->Unit(benchmark::kMillisecond)->UseRealTime();

// A program of 32 MB that holds no archive: every format is asked, and those
// that look behind a program search its first megabytes.
void DetectArchiverOnAProgramWithoutAnArchive(benchmark::State& state) {
    static const QString path = [] {
        QByteArray program = testsupport::mzStub(32 * 1024 * 1024);
        QRandomGenerator random(7);
        random.fillRange(reinterpret_cast<quint32*>(program.data() + 4096), (program.size() - 4096) / 4);
        return written(QStringLiteral("program.exe"), program);
    }();
    for (auto _ : state) {
        modArcGlobal::DetectArchiver(path);
        if (oArc) state.SkipWithError("found an archive in a plain program");
    }
}
BENCHMARK(DetectArchiverOnAProgramWithoutAnArchive)->Unit(benchmark::kMillisecond)->UseRealTime();

void Extract300NamedMembersThroughAList(benchmark::State& state) {
    const QString& path = twoThousandMemberZip();
    QByteArray list;
    // 300 members spread over the whole archive, one per line as the import writes them.
    for (int i = 0; i < 300; ++i)
        list += cp932::encode(modSub::QuotePath(QStringLiteral("pack/sound %1.wav").arg(i * 2000 / 300))) +
                "\r\n";
    const QString listPath = scratch().filePath(QStringLiteral("list.tmp"));
    testsupport::writeBytes(listPath, list);
    const QString out = scratch().filePath(QStringLiteral("out/"));
    cArcUnzip wrapper;
    const QString command = wrapper.DefaultCommand() + QLatin1Char(' ') + modSub::QuotePath(path) +
                            QLatin1Char(' ') + modSub::QuotePath(out) + QStringLiteral(" @") + listPath;
    for (auto _ : state) {
        wrapper.setCommandLine(command);
        if (wrapper.ReturnCode() != 0) state.SkipWithError("extraction failed");
    }
    state.counters["members"] = double(list.count('\n'));
}
BENCHMARK(Extract300NamedMembersThroughAList)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
