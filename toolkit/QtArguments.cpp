#include "QtArguments.h"

#include <QtGlobal>

namespace {

bool choosesInstanceName(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("RESOURCE_NAME"))
        return true;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "-name") == 0)
            return true;
    }
    return false;
}

} // namespace

QtArguments::QtArguments(int argc, char *argv[], const QByteArray &instanceName)
{
    for (int i = 0; i < argc; ++i)
        m_arguments << QByteArray(argv[i]);
    // Options go after the program's name; without one there is nowhere
    // to put them.
    if (argc > 0 && !choosesInstanceName(argc, argv)) {
        m_arguments.insert(1, instanceName);
        m_arguments.insert(1, QByteArrayLiteral("-name"));
    }
    for (QByteArray &argument : m_arguments)
        m_pointers.push_back(argument.data());
    // The application object expects argv[argc] to be a null pointer.
    m_pointers.push_back(nullptr);
    m_argc = int(m_arguments.size());
}
