#pragma once

#include <QString>
#include <QStringList>

// The programs Validate runs besides its own checker (java for the Nu Html Checker, php), and
// where it finds them.

// The folders searched for them: the folders of PATH, unless set otherwise (an empty list: PATH).
QStringList toolFolders();
void setToolFolders(const QStringList &folders);

// The program `name` in the first of toolFolders() that has it; empty when none has.
QString findTool(const QString &name);

// The Nu Html Checker's jar: share/vellumark/vnu.jar beside the installed program; from the
// build folder, the one copied there. Empty when it is in neither place.
QString nuJar();
// Another jar in place of nuJar() (empty: nuJar() as usual).
void setNuJar(const QString &path);

// Why the Nu Html Checker cannot run, with how to get what it lacks; empty when it can.
QString nuMissing();
