/*
 * Drops a QT_SCALE_FACTOR that does not parse as a positive finite number and returns a warning,
 * which is also logged; a usable or unset value returns an empty string.
 */
#include "ScaleFactor.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cmath>

QString dropUnusableScaleFactor()
{
    static const char name[] = "QT_SCALE_FACTOR";
    const QByteArray value = qgetenv(name);
    if (value.isEmpty())
        return {};
    bool ok = false;
    const double factor = value.toDouble(&ok);
    // "0", "-1" and "abc" all reach qunsetenv; "1.5" returns here with the variable kept.
    if (ok && std::isfinite(factor) && factor > 0)
        return {};
    qunsetenv(name);
    const QString warning =
        QStringLiteral("%1=%2 is not a positive number; the windows are shown unscaled.")
            .arg(QLatin1String(name), QString::fromLocal8Bit(value));
    qWarning("%s", qPrintable(warning));
    return warning;
}
