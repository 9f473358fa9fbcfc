#pragma once

#include <QByteArray>
#include <QList>

#include <vector>

// The argument vector handed to the application object: the program's own
// arguments, plus "-name" with the application name unless the user chose an
// instance name (-name or RESOURCE_NAME). On X11 the window class instance
// then is the command's name however the program was started, by path, by
// a link under another name or from the build folder, and matches the
// desktop entry's StartupWMClass. Other platforms ignore the option. Keep
// the object alive as long as the application object.
class QtArguments
{
public:
    QtArguments(int argc, char *argv[], const QByteArray &instanceName);
    QtArguments(const QtArguments &) = delete;
    QtArguments &operator=(const QtArguments &) = delete;

    int &argc() { return m_argc; }
    char **argv() { return m_pointers.data(); }

private:
    QList<QByteArray> m_arguments;
    std::vector<char *> m_pointers;
    int m_argc = 0;
};
