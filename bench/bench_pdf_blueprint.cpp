// The PDF brick blueprint of a 96 x 48 mosaic: the file's size and the time
// to write it, against the time of the create-mosaic run that made the
// mosaic (the same picture, the built-in table). Best of three runs each,
// wall-clock. Targets: the file stays under 1 MB and is written in less time
// than the run took.
// Usage: bench_pdf_blueprint [picture] [studs across] [studs down]
#include "app/mosaicrun.h"
#include "cli/headlesssession.h"
#include "core/progress.h"
#include "output/pdf/pdfblueprintsettings.h"
#include "output/pdf/pdfblueprintwriter.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace tegulor;

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString picture = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TEGULOR_BENCH_PICTURE);
    const int across = argc > 2 ? std::atoi(argv[2]) : 96;
    const int down = argc > 3 ? std::atoi(argv[3]) : 48;
    QTemporaryDir home;
    qputenv("TEGULOR_HOME", home.path().toLocal8Bit());

    cli::HeadlessSession session;
    QString error;
    if (!session.openTable(QString(), &error) || !session.loadPicture(picture, &error)) {
        std::fprintf(stderr, "bench_pdf_blueprint: %s\n", qUtf8Printable(error));
        return 2;
    }
    session.setGridSize(across, down);
    session.state.folders.PicturesFolder = home.filePath(QStringLiteral("results"));
    NameResultAfterPictureLoad(session.state.folders, session.state.results, session.state.source.File);

    double runSeconds = 1e9;
    MosaicResult mosaic;
    for (int i = 0; i < 3; ++i) {
        Progress progress;
        QElapsedTimer timer;
        timer.start();
        MosaicRunResult run = CreateMosaic(session.state, session.dialogs, progress);
        runSeconds = std::min(runSeconds, timer.nsecsElapsed() / 1e9);
        if (run.outcome != MosaicRunOutcome::Finished) {
            std::fprintf(stderr, "bench_pdf_blueprint: the run did not finish\n");
            return 2;
        }
        mosaic = run.mosaic;
    }

    PdfBlueprintWriter writer;
    writer.setTexts(session.state.texts);
    writer.setBlueprintOptions(PdfBlueprintOptionsFrom(session.state.options, session.state.sizing.SizePanel));
    double writeSeconds = 1e9;
    qint64 bytes = 0;
    for (int i = 0; i < 3; ++i) {
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QElapsedTimer timer;
        timer.start();
        if (!writer.write(mosaic, &buffer)) {
            std::fprintf(stderr, "bench_pdf_blueprint: %s\n", qUtf8Printable(writer.errorString()));
            return 2;
        }
        writeSeconds = std::min(writeSeconds, timer.nsecsElapsed() / 1e9);
        bytes = pdf.size();
    }
    const bool small = bytes < 1024 * 1024;
    const bool fast = writeSeconds < runSeconds;
    std::printf("blueprint of %d x %d studs (%d colours used, %lld parts), N = 32, type 1, A4\n", mosaic.GridWidth,
                mosaic.GridHeight, mosaic.UsedColourCount, mosaic.Parts.totalParts());
    std::printf("  file size   %lld bytes (%.3f MB)  target < 1 MB: %s\n", bytes, bytes / 1048576.0,
                small ? "met" : "NOT met");
    std::printf("  write       %.3f s\n  mosaic run  %.3f s\n  ratio       %.2f  target < 1: %s\n", writeSeconds,
                runSeconds, writeSeconds / runSeconds, fast ? "met" : "NOT met");
    return small && fast ? 0 : 1;
}
