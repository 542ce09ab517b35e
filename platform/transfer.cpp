#include "platform/transfer.h"

#include "platform/forms.h"
#include "platform/qt_text.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QMimeData>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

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
    const std::string system = error != 0 ? std::string(std::strerror(error)) : file.errorString().toStdString();
    if (!system.empty())
        reason += " (" + system + ")";
    return reason;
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

QByteArray PngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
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
        return Failure(file, errno, "le fichier ne peut pas être créé");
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
    if (CurrentOpenChooser())
        return CurrentOpenChooser()(request);
    QFileDialog dialog(parent, ToQString(request.title), QDir::homePath(), ToQString(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

bool SaveWithDialog(QWidget* parent, const SaveRequest& request, const std::function<QByteArray()>& bytes)
{
    const std::optional<std::string> path =
        CurrentChooser() ? CurrentChooser()(request) : AskWithDialog(parent, request);
    if (!path || path->empty())
        return false;
    if (const std::optional<std::string> reason = WriteFileAtomically(*path, bytes())) {
        ShowException("Impossible d'enregistrer « " + *path + " » : " + *reason + ".");
        return false;
    }
    return true;
}

}  // namespace platform
