/*
 * Resolves the paper locale from the locale variables' names, without loading any locale.
 */
#include "PaperLocale.h"

#include <QtGlobal>

QLocale paperLocale(const QByteArray &all, const QByteArray &paper, const QByteArray &lang)
{
    QByteArray name = !all.isEmpty() ? all : !paper.isEmpty() ? paper : lang;
    // language_TERRITORY.codeset@modifier: the codeset and the modifier do
    // not change the paper.
    const qsizetype end = name.indexOf('.') >= 0 ? name.indexOf('.') : name.indexOf('@');
    // For en_GB.UTF-8@euro the cut falls at the dot, giving en_GB; with no dot it falls at the @.
    if (end >= 0)
        name.truncate(end);
    if (name.isEmpty() || name == "C" || name == "POSIX")
        return QLocale::c();
    return QLocale(QString::fromLatin1(name));
}

QLocale paperLocale()
{
    return paperLocale(qgetenv("LC_ALL"), qgetenv("LC_PAPER"), qgetenv("LANG"));
}
