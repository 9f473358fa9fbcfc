#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

// The program's command line, read before the application object exists so
// that --help and --version answer without a display. The guide takes no
// arguments of its own; Qt's standard options (-platform, -display, -style
// and the like) are accepted here and left for the application object.
class CommandLine
{
public:
    enum Action { RunGuide, ShowHelp, ShowVersion, UsageError };

    explicit CommandLine(const QStringList &arguments);

    static QStringList fromArgv(int argc, char *argv[]);

    Action action() const { return m_action; }
    // What the program prints instead of running the guide, and where.
    QString text() const;
    bool toStandardError() const { return m_action == UsageError; }
    // 0 after help or version, 2 after a usage error.
    int exitStatus() const { return m_action == UsageError ? 2 : 0; }
    // Prints text() and returns exitStatus().
    int report(std::FILE *out = stdout, std::FILE *err = stderr) const;

    static QString commandName();
    static QString version();
    static QString usage();

private:
    Action m_action = RunGuide;
    QString m_error;
};
