/*
 * Stores a window's geometry and other values in the user's QSettings for one program.
 * RememberPlace ties the window to that program with a dynamic property and an event filter;
 * KeptSetting and KeepSetting read the property back, so they take effect only after RememberPlace
 * was called with a non-empty program.
 */
#include "platform/window_place.h"

#include "platform/qt_text.h"

#include <QEvent>
#include <QSettings>
#include <QVariant>
#include <QWidget>

namespace platform {
namespace {

constexpr char kOrganisation[] = "skycalc";
constexpr char kGeometryKey[] = "fenetre/geometrie";
// The window's property that names the program whose settings it keeps.
constexpr char kProgramProperty[] = "skycalc-reglages";

QSettings SettingsOf(const QString& program)
{
    // QSettings cannot be copied: this must stay a direct return of a temporary. Its destructor
    // writes pending changes out.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, program);
}

// Keeps the window's geometry when it closes.
class PlaceKeeper : public QObject {
public:
    PlaceKeeper(QWidget& window, QString program) : QObject(&window), window_(window), program_(std::move(program))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter runs before the window handles the event, so the geometry is saved even if
        // the window then ignores the close.
        if (watched == &window_ && event->type() == QEvent::Close)
            SettingsOf(program_).setValue(kGeometryKey, window_.saveGeometry());
        // False lets the event go on to the window; true would block its closing.
        return false;
    }

private:
    QWidget& window_;
    const QString program_;
};

// The program whose settings `window` keeps; empty for none.
QString ProgramOf(const QWidget& window) { return window.property(kProgramProperty).toString(); }

}  // namespace

void RememberPlace(QWidget& window, std::string_view program)
{
    const QString name = ToQString(program);
    new PlaceKeeper(window, name);  // the window owns it
    window.setProperty(kProgramProperty, name);
    const QByteArray geometry = SettingsOf(name).value(kGeometryKey).toByteArray();
    if (!geometry.isEmpty())
        window.restoreGeometry(geometry);
}

std::optional<QString> KeptSetting(const QWidget& window, std::string_view key)
{
    const QString program = ProgramOf(window);
    if (program.isEmpty())
        return std::nullopt;
    const QVariant value = SettingsOf(program).value(ToQString(key));
    // An absent key gives an invalid variant, unlike a kept empty text, which is returned.
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void KeepSetting(const QWidget& window, std::string_view key, const QString& value)
{
    const QString program = ProgramOf(window);
    if (!program.isEmpty())
        SettingsOf(program).setValue(ToQString(key), value);
}

}  // namespace platform
