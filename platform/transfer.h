// Handing a form's results to other programs: the clipboard (text and a
// picture in one entry) and files written atomically, with the French error
// box when the system refuses.
#pragma once

#include "drawing/png_text.h"

#include <QByteArray>
#include <QImage>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>

class QWidget;

namespace platform {

using drawing::PngText;

// The picture as a PNG file's bytes; its pixel ratio is kept; the text
// fields as drawing::WithTextChunks writes them.
QByteArray PngBytes(const QImage& image, std::span<const PngText> texts = {});

// Puts one entry on the clipboard holding the text (when not empty) and the
// picture (when not null), offered as image/png among other image types.
void CopyToClipboard(const std::string& text, const QImage& image);

// Writes the bytes to the file at `path` so that it is either complete or not
// there at all: a failure leaves any earlier file of that name as it was.
// Returns the reason of a failure, in French, with the system's own words.
std::optional<std::string> WriteFileAtomically(const std::string& path, const QByteArray& bytes);

// Asks where to save a file: the dialog's title, a name filter such as
// "Images PNG (*.png)", the suggested file name and the suffix added to a name
// typed without one. An empty result: the person cancelled.
struct SaveRequest {
    std::string title;
    std::string filter;
    std::string suggestedName;
    std::string suffix;
};
using SaveFileChooser = std::function<std::optional<std::string>(const SaveRequest& request)>;
// Replaces the file dialog (tests answer in its place); an empty chooser
// restores the dialog.
void SetSaveFileChooser(SaveFileChooser chooser);

// Asks where, then writes the bytes made by `bytes`; a failure shows the error
// box and leaves everything else as it was. Returns whether a file was written.
bool SaveWithDialog(QWidget* parent, const SaveRequest& request, const std::function<QByteArray()>& bytes);
// The same, the bytes made for the path chosen (its suffix may choose the
// format, where the filter offers several).
bool SaveWithDialog(QWidget* parent, const SaveRequest& request,
                    const std::function<QByteArray(const std::string& path)>& bytes);

// Asks which existing file to open: the dialog's title, a name filter such
// as "Profils CSV (*.csv)" and the folder it starts in (start_folder.h; the
// home folder when empty). Empty: the person cancelled.
struct OpenRequest {
    std::string title;
    std::string filter;
    std::string startFolder;
};
using OpenFileChooser = std::function<std::optional<std::string>(const OpenRequest& request)>;
// Replaces the file dialog (tests answer in its place); an empty chooser
// restores the dialog.
void SetOpenFileChooser(OpenFileChooser chooser);
std::optional<std::string> AskFileToOpen(QWidget* parent, const OpenRequest& request);

}  // namespace platform
