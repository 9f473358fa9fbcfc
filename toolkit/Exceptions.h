#pragma once

#include <stdexcept>
#include <string>

#include <QString>

// Failures travel as C++ exceptions carrying a message for the user. Qt's
// event loop is not exception-safe, so every handler that may see one
// catches it and hands it to TApplication::handleException().
class Exception : public std::runtime_error
{
public:
    explicit Exception(const QString &message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

class EOutOfResources : public Exception
{
public:
    using Exception::Exception;
};

class EInvalidCast : public Exception
{
public:
    EInvalidCast() : Exception(QStringLiteral("Invalid class typecast")) {}
};

class EListError : public Exception
{
public:
    explicit EListError(int index)
        : Exception(QStringLiteral("List index out of bounds (%1)").arg(index)) {}
};

class EJpegError : public Exception
{
public:
    using Exception::Exception;
};
