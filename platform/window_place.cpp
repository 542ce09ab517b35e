/*
 * An event filter owned by the window writes its geometry to the program's settings on each close
 * event, and RememberPlace reads it back through the same key.
 */
#include "platform/window_place.h"

#include "platform/qt_text.h"

#include <QEvent>
#include <QSettings>
#include <QWidget>

namespace platform {
namespace {

constexpr char kOrganisation[] = "skycalc";
constexpr char kGeometryKey[] = "fenetre/geometrie";

// Keeps the window's geometry when it closes.
class PlaceKeeper : public QObject {
public:
    PlaceKeeper(QWidget& window, QString program) : QObject(&window), window_(window), program_(std::move(program))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter runs before the window's own close handling, so the geometry is stored even
        // if the window then refuses to close.
        if (watched == &window_ && event->type() == QEvent::Close)
            Settings().setValue(kGeometryKey, window_.saveGeometry());
        return false;
    }

    QSettings Settings() const
    {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, program_);
    }

private:
    QWidget& window_;
    const QString program_;
};

}  // namespace

void RememberPlace(QWidget& window, std::string_view program)
{
    const auto* keeper = new PlaceKeeper(window, ToQString(program));  // the window owns it
    const QByteArray geometry = keeper->Settings().value(kGeometryKey).toByteArray();
    // Nothing is stored before the first close: the window then keeps its default place.
    if (!geometry.isEmpty())
        window.restoreGeometry(geometry);
}

}  // namespace platform
