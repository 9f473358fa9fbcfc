#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// While it lives, a platform that cannot start no longer ends the program
// with Qt's abort (a core file and the advice to reinstall): the program
// says in one sentence why it cannot show its windows and ends with status
// 1. Qt's messages about starting its platform are held back meanwhile and
// passed on only if it starts; other messages pass on unchanged. Create it
// just before the application object and let it go once that object exists.
//
// unusableDisplays() (DisplayProbe.h) finds most such starts before Qt
// does; this catches a display that goes away in between and a platform
// plugin that is not installed.
class DisplayFailureReport
{
public:
    DisplayFailureReport();
    ~DisplayFailureReport();
    DisplayFailureReport(const DisplayFailureReport &) = delete;
    DisplayFailureReport &operator=(const DisplayFailureReport &) = delete;

    // The sentence for displays that cannot be used, each reason naming one
    // and why ("X11 display :1 cannot be opened").
    static QString sentence(const QStringList &reasons);
    // The reason for an X11 display that is not set (empty name) or cannot
    // be opened.
    static QString x11Reason(const QString &display);

private:
    static void handleMessage(QtMsgType type, const QMessageLogContext &context,
                              const QString &message);
};
