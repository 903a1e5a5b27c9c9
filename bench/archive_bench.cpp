// Reading a large table of contents, and extracting the members an import
// asks for through a member list.
#include "archive/carcunzip.h"
#include "archivewriters.h"
#include "support/cp932.h"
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
const QString& tenThousandMemberZip() {
    static const QString path = [] {
        QList<ArchiveMember> members;
        for (int i = 0; i < 10000; ++i)
            members.append(
                testsupport::fileMember(QStringLiteral("パック/曲 %1/譜面 %2.bms").arg(i / 100).arg(i),
                                        QByteArray("#TITLE chart\r\n")));
        const QString file = scratch().filePath(QStringLiteral("10000.zip"));
        testsupport::writeBytes(file, testsupport::zipArchive(members));
        return file;
    }();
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

void SetArcFileOf10000Members(benchmark::State& state) {
    const QString& path = tenThousandMemberZip();
    for (auto _ : state) {
        cArcUnzip wrapper;
        const qint16 count = wrapper.SetArcFile(path, QStringLiteral("*.bm?"));
        if (count != 10000) state.SkipWithError("wrong member count");
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(SetArcFileOf10000Members)->Unit(benchmark::kMillisecond)->UseRealTime();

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
