// Qt's own texts in French: the buttons of the file dialog and of message
// boxes, the edit box's menu. The program's own texts are French whatever
// the user's language, and Qt's are made to agree with them.
#pragma once

class QCoreApplication;

namespace platform {

// Installs Qt's French translations (qtbase_fr from Qt's translations
// folder) on the application. Returns false, leaving Qt's English texts,
// when they are not installed.
bool InstallQtFrench(QCoreApplication& application);

}  // namespace platform
