// Start-up of one of the three programs: the application, the main form, and
// the event loop until the window is closed.
#include "atmosphere/window/form.h"
#include "platform/forms.h"

#include <QApplication>

#ifndef SKYCALC_VARIANT
#error "SKYCALC_VARIANT (1, 2 or 3) is set by the build"
#endif

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationVersion(SKYCALC_VERSION);
    atmosphere::TForm1 form(SKYCALC_VARIANT, platform::SystemDecimalSeparator());
    atmosphere::Form1 = &form;
    form.show();
    const int status = application.exec();
    atmosphere::Form1 = nullptr;
    return status;
}
