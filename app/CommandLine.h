#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

// The program's command line, read before the application object exists so
// that --help and --version answer without a display, and so that
// --export-sheet can choose a platform that needs none. The guide takes one
// argument of its own, a settings file to open; Qt's standard options
// (-platform, -display, -style and the like) are accepted here and left for
// the application object.
class CommandLine
{
public:
    enum Action { RunGuide, ExportSheet, ShowHelp, ShowVersion, UsageError };

    explicit CommandLine(const QStringList &arguments);
    // From main's arguments. One that is not valid UTF-8 is a usage error:
    // as text it would stand for another name, and a file of that other name
    // would be read or written instead.
    CommandLine(int argc, char *argv[]);

    Action action() const { return m_action; }
    // The settings file to open; empty for the factory settings.
    QString settingsFile() const { return m_settingsFile; }
    // Where --export-sheet writes the setup sheet.
    QString sheetFile() const { return m_sheetFile; }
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
    void parse(const QStringList &arguments);

    Action m_action = RunGuide;
    QString m_error;
    QString m_settingsFile;
    QString m_sheetFile;
};
