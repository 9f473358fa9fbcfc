#pragma once

#include <QString>
#include <QtGlobal>

// While it lives, a platform plugin that cannot reach its display no longer
// ends the program with Qt's abort (a core file and the advice to reinstall):
// the program says in one sentence that it needs a desktop session and ends
// with status 1. Other messages pass on unchanged. Create it just before the
// application object and let it go once that object exists.
class DisplayFailureReport
{
public:
    DisplayFailureReport();
    ~DisplayFailureReport();
    DisplayFailureReport(const DisplayFailureReport &) = delete;
    DisplayFailureReport &operator=(const DisplayFailureReport &) = delete;

    // The sentence for a display that is not set (empty name) or cannot be
    // opened.
    static QString sentence(const QString &display);

private:
    static void handleMessage(QtMsgType type, const QMessageLogContext &context,
                              const QString &message);
};
