/*
 * Writes the goo picture's files. encode turns a picture into JPEG or PNG bytes in memory through
 * QImageWriter, so nothing reaches disk until encoding has succeeded. SaveGooPicture works out the
 * "_peg.jpg" path beside the project picture, asks before replacing it, writes the JPEG atomically
 * and reports the result. GooHandBack creates a private temporary folder on first use and writes
 * each PNG into it under a new unique name.
 */
#include "modes/goofiles.h"

#include "core/atomicfile.h"
#include "core/dialogs.h"
#include "core/errorlog.h"
#include "core/interfacetexts.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryFile>

namespace tegulor {

namespace {

// Writes through a QBuffer into the byte array. A negative quality keeps the writer's default. An
// empty result means failure, with the reason in *error when given.
QByteArray encode(const QImage &picture, const char *format, int quality, QString *error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (picture.isNull() || !writer.write(picture)) {
        if (error)
            *error = picture.isNull() ? QStringLiteral("there is no picture") : writer.errorString();
        return QByteArray();
    }
    return bytes;
}

} // namespace

QString GooPicturePath(const QString &projectPictureFile)
{
    if (projectPictureFile.isEmpty())
        return QString();
    const QFileInfo info(projectPictureFile);
    // completeBaseName drops only the last extension: "/a/cat.v2.png" becomes "/a/cat.v2_peg.jpg".
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("_peg.jpg");
}

GooSaveResult SaveGooPicture(const QImage &picture, const QString &projectPictureFile, Dialogs &dialogs,
                             const InterfaceTexts &texts)
{
    // The outcome starts as Failed, so both error returns below report Failed without setting it.
    GooSaveResult result;
    result.file = GooPicturePath(projectPictureFile);
    if (result.file.isEmpty()) {
        result.error = QStringLiteral("The goo picture has no source picture to be saved beside.");
        WriteLog(LogCode::E041);
        dialogs.warn(result.error);
        return result;
    }
    if (QFileInfo::exists(result.file)
        && !dialogs.askYesNo(texts.it(247) + QStringLiteral(" \"") + QFileInfo(result.file).fileName()
                             + QStringLiteral("\" ") + texts.it(248) + QLatin1Char('\r') + texts.it(249))) {
        // Declining writes nothing and is neither logged nor warned about.
        result.outcome = GooSaveOutcome::Declined;
        return result;
    }
    // RGB32 drops alpha before the JPEG encoding at quality 95.
    const QByteArray bytes = encode(picture.convertToFormat(QImage::Format_RGB32), "jpeg", 95, &result.error);
    if (bytes.isEmpty() || !WriteFileAtomically(result.file, bytes, &result.error)) {
        WriteLog(LogCode::E041);
        dialogs.warn(QStringLiteral("The goo picture could not be saved as \"%1\": %2").arg(result.file, result.error));
        return result;
    }
    result.outcome = GooSaveOutcome::Saved;
    dialogs.inform(QStringLiteral("Image has been saved as:") + QLatin1Char('\r') + QLatin1Char('"') + result.file
                   + QLatin1Char('"'));
    return result;
}

GooHandBack::GooHandBack(QString tempFolder) : m_tempFolder(std::move(tempFolder)) {}

GooHandBack::~GooHandBack() = default;

QString GooHandBack::write(const QImage &picture, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return QString();
    };
    // The folder is made again when none exists yet or the earlier one became invalid, after
    // creating its parent.
    if (!m_dir || !m_dir->isValid()) {
        QDir().mkpath(m_tempFolder);
        // QTemporaryDir makes the folder readable by its owner only.
        m_dir = std::make_unique<QTemporaryDir>(m_tempFolder + QStringLiteral("/goo-XXXXXX"));
        if (!m_dir->isValid())
            return fail(QStringLiteral("no private folder in %1: %2").arg(m_tempFolder, m_dir->errorString()));
    }
    QString why;
    const QByteArray bytes = encode(picture.convertToFormat(QImage::Format_RGB32), "png", -1, &why);
    if (bytes.isEmpty())
        return fail(why);
    QTemporaryFile file(m_dir->filePath(QStringLiteral("pegbrd-XXXXXX.png")));
    // The file must outlive this QTemporaryFile object; it goes away with the folder when the
    // QTemporaryDir is destroyed.
    file.setAutoRemove(false);
    if (!file.open())
        return fail(file.errorString());
    // A short write or failed flush removes the partial file, so no broken PNG is left behind.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.remove();
        return fail(reason);
    }
    file.close();
    return file.fileName();
}

} // namespace tegulor
