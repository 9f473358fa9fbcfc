/*
 * Checks, before the application object exists, whether any platform Qt will try can reach its
 * display. platformsToTry reads the choice from the command line, the environment or the session.
 * Each X11 platform is tested by opening and closing an xcb connection, and each Wayland one by
 * connecting to the compositor's socket. The first platform without a problem ends the search with
 * an empty string. Otherwise every reason is collected, in platform order, and
 * DisplayFailureReport::sentence joins them.
 */
#include "DisplayProbe.h"

#include <QByteArrayList>
#include <QStringList>

#include <optional>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "DisplayFailureReport.h"

namespace {

// The value of Qt's option NAME ("-NAME value", or "--NAME value" as Qt
// also reads it), the last one given; empty when none is.
QByteArray qtOption(int argc, char *argv[], const char *name)
{
    const QByteArray single = QByteArrayLiteral("-") + name;
    const QByteArray twice = QByteArrayLiteral("--") + name;
    QByteArray value;
    // Stopping at i + 1 < argc means an option is only read when a value follows it. The value is
    // stepped over so that it is not taken as an option. A later occurrence wins: "-platform xcb
    // -platform wayland" gives wayland.
    for (int i = 1; i + 1 < argc; ++i) {
        if (single == argv[i] || twice == argv[i])
            value = argv[++i];
    }
    return value;
}

// The platforms Qt will try, in order, without their arguments.
QByteArrayList platformsToTry(int argc, char *argv[])
{
    QByteArray chosen = qtOption(argc, argv, "platform");
    // The command line takes precedence over the environment.
    if (chosen.isEmpty())
        chosen = qgetenv("QT_QPA_PLATFORM");
    if (chosen.isEmpty()) {
        // Qt's own choice in a Wayland session: Wayland first, then X11.
        const bool wayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
                             || qgetenv("XDG_SESSION_TYPE") == "wayland";
        chosen = wayland ? QByteArrayLiteral("wayland;xcb") : QByteArrayLiteral("xcb");
    }
    QByteArrayList platforms;
    // Entries are separated by ';' and their arguments by ':'. For example, "wayland;xcb:arg"
    // gives wayland, then xcb.
    for (const QByteArray &platform : chosen.split(';'))
        platforms << platform.split(':').constFirst();
    return platforms;
}

bool socketAnswers(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed address needs room for the terminating NUL. A path too long for it counts as not
    // answering.
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // Non-blocking, so the probe never waits on a compositor that is slow to accept.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // A listener with a full queue of connections still is a compositor.
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr *>(&address),
                                   sizeof address)
                             == 0
                         || errno == EAGAIN;
    ::close(fd);
    return answers;
}

std::optional<QString> waylandProblem()
{
    // The compositor handed the program a connection of its own.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return std::nullopt;
    // A WAYLAND_DISPLAY that is set but empty gives the "not set" reason; an unset one falls back
    // to wayland-0.
    const QByteArray name = qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
                                ? qgetenv("WAYLAND_DISPLAY")
                                : QByteArrayLiteral("wayland-0");
    if (name.isEmpty())
        return QStringLiteral("no Wayland display is set (WAYLAND_DISPLAY is empty)");
    const QString shown = QString::fromLocal8Bit(name);
    QByteArray path = name;
    // A relative name lives in XDG_RUNTIME_DIR; an absolute one is used as it stands.
    if (!name.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return QStringLiteral("Wayland display %1 cannot be found (XDG_RUNTIME_DIR is empty)")
                .arg(shown);
        path = runtime + '/' + name;
    }
    if (socketAnswers(path))
        return std::nullopt;
    return QStringLiteral("Wayland display %1 cannot be opened").arg(shown);
}

std::optional<QString> x11Problem(int argc, char *argv[])
{
    QByteArray display = qtOption(argc, argv, "display");
    if (display.isEmpty())
        display = qgetenv("DISPLAY");
    // An empty display skips the connection and falls through to the "not set" reason.
    if (!display.isEmpty()) {
        xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
        const bool answers = !xcb_connection_has_error(connection);
        // xcb_connect returns a connection object even when it fails, so it is disconnected either
        // way.
        xcb_disconnect(connection);
        if (answers)
            return std::nullopt;
    }
    return DisplayFailureReport::x11Reason(QString::fromLocal8Bit(display));
}

} // namespace

QString unusableDisplays(int argc, char *argv[])
{
    QStringList reasons;
    for (const QByteArray &platform : platformsToTry(argc, argv)) {
        std::optional<QString> problem;
        // Platforms other than xcb and wayland leave problem empty, so they count as usable and
        // end the search.
        if (platform == "xcb")
            problem = x11Problem(argc, argv);
        else if (platform.startsWith("wayland"))
            problem = waylandProblem();
        if (!problem)
            return QString();
        reasons << *problem;
    }
    return DisplayFailureReport::sentence(reasons);
}
