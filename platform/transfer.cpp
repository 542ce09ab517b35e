#include "platform/transfer.h"

#include "numeric/computation.h"
#include "drawing/png_text.h"
#include "platform/forms.h"
#include "platform/qt_text.h"
#include "os/system_reason.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QMimeData>
#include <QSaveFile>

#include <cerrno>

namespace platform {
namespace {

SaveFileChooser& CurrentChooser()
{
    static SaveFileChooser chooser;
    return chooser;
}

OpenFileChooser& CurrentOpenChooser()
{
    static OpenFileChooser chooser;
    return chooser;
}

// What went wrong, in French, before the system's own words: the C
// library's message for the error number, in the user's language, or else
// Qt's description.
std::string Failure(const QSaveFile& file, int error, const char* stage)
{
    std::string reason = stage;
    const std::string system = error != 0 ? os::SystemReason(error) : file.errorString().toStdString();
    if (!system.empty())
        reason += " (" + system + ")";
    return reason;
}

// Qt refuses a directory, and an existing file it may not write, before
// asking the system, in words of its own (English where its translations are
// not loaded): the system's number for the same refusal, so that it is said
// as the system says it. 0 for anything else.
int RefusedByQt(const QString& path)
{
    const QFileInfo existing(path);
    if (existing.isDir())
        return EISDIR;
    if (existing.exists() && !existing.isWritable())
        return EACCES;
    return 0;
}

std::optional<std::string> AskWithDialog(QWidget* parent, const SaveRequest& request)
{
    QFileDialog dialog(parent, ToQString(request.title), QDir::homePath(), ToQString(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(ToQString(request.suffix));
    dialog.selectFile(ToQString(request.suggestedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace

QByteArray PngBytes(const QImage& image, std::span<const PngText> texts)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    if (texts.empty())
        return bytes;
    return QByteArray::fromStdString(
        drawing::WithTextChunks(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), texts));
}

void CopyToClipboard(const std::string& text, const QImage& image)
{
    auto* data = new QMimeData;
    if (!text.empty())
        data->setText(ToQString(text));
    if (!image.isNull()) {
        data->setImageData(image);
        data->setData(QStringLiteral("image/png"), PngBytes(image));
    }
    QGuiApplication::clipboard()->setMimeData(data);  // the clipboard owns it
}

std::optional<std::string> WriteFileAtomically(const std::string& path, const QByteArray& bytes)
{
    QSaveFile file(ToQString(path));
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return Failure(file, errno != 0 ? errno : RefusedByQt(file.fileName()), "le fichier ne peut pas être créé");
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        std::string reason = Failure(file, errno, "l'écriture a échoué");
        file.cancelWriting();
        return reason;
    }
    errno = 0;
    if (!file.commit())
        return Failure(file, errno, "le fichier n'a pas pu être achevé");
    return std::nullopt;
}

void SetSaveFileChooser(SaveFileChooser chooser) { CurrentChooser() = std::move(chooser); }

void SetOpenFileChooser(OpenFileChooser chooser) { CurrentOpenChooser() = std::move(chooser); }

std::optional<std::string> AskFileToOpen(QWidget* parent, const OpenRequest& request)
{
    // Asked inside a menu command: the dialog's arithmetic is the toolkit's.
    const numeric::ForeignArithmetic toolkit;
    if (CurrentOpenChooser())
        return CurrentOpenChooser()(request);
    const QString folder = request.startFolder.empty() ? QDir::homePath() : ToQString(request.startFolder);
    QFileDialog dialog(parent, ToQString(request.title), folder, ToQString(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

bool SaveWithDialog(QWidget* parent, const SaveRequest& request, const std::function<QByteArray()>& bytes)
{
    return SaveWithDialog(parent, request, [&bytes](const std::string&) { return bytes(); });
}

bool SaveWithDialog(QWidget* parent, const SaveRequest& request,
                    const std::function<QByteArray(const std::string& path)>& bytes)
{
    std::optional<std::string> path;
    {
        // Asked inside a menu command: the dialog's arithmetic is the toolkit's.
        const numeric::ForeignArithmetic toolkit;
        path = CurrentChooser() ? CurrentChooser()(request) : AskWithDialog(parent, request);
    }
    if (!path || path->empty())
        return false;
    if (const std::optional<std::string> reason = WriteFileAtomically(*path, bytes(*path))) {
        ShowException("Impossible d'enregistrer « " + *path + " » : " + *reason + ".");
        return false;
    }
    return true;
}

}  // namespace platform
