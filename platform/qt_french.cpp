/*
 * Loads Qt's French catalogue into a translator parented to the application and installs it; a
 * failed load deletes the translator and returns false.
 */
#include "platform/qt_french.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

bool InstallQtFrench(QCoreApplication& application)
{
    auto* translator = new QTranslator(&application);  // the application owns it
    if (!translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace platform
