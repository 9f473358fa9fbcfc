/*
 * Escapes the characters that Qt treats specially in menu captions and window titles.
 */
#include "PlainText.h"

#include <QString>
#include <QWidget>

QString literalMenuText(const QString &text)
{
    QString out = text;
    return out.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString literalWindowTitle(const QString &title)
{
    QString out = title;
    // A title "a[*]b" becomes "a[*][*]b", which Qt shows as "a[*]b".
    return out.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

void setLiteralWindowTitle(QWidget *window, const QString &title)
{
    window->setWindowTitle(literalWindowTitle(title));
}
