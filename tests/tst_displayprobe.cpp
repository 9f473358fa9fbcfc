#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "DisplayProbe.h"

namespace {

// A compositor as far as connecting goes: a socket that takes connections.
class ListeningSocket
{
public:
    explicit ListeningSocket(const QByteArray &path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        m_listening = m_fd >= 0
                      && ::bind(m_fd, reinterpret_cast<const sockaddr *>(&address),
                                sizeof address)
                             == 0
                      && ::listen(m_fd, 4) == 0;
    }
    ~ListeningSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ListeningSocket(const ListeningSocket &) = delete;
    ListeningSocket &operator=(const ListeningSocket &) = delete;

    bool listening() const { return m_listening; }

private:
    int m_fd = -1;
    bool m_listening = false;
};

// What tells the program where its display is, and which window system to try.
const char *const sessionVariables[] = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                        "DISPLAY", "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"};

} // namespace

// The displays asked before the application object exists: a start with one
// that answers goes on, whichever platform Qt will take it through. The
// sentences of starts without one are checked end to end (e2e_commandline).
class tst_DisplayProbe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void answeringDisplayLetsTheStartGoOn_data();
    void answeringDisplayLetsTheStartGoOn();
    void theSessionsX11DisplayAnswers();

private:
    QList<std::optional<QByteArray>> saved;
    std::optional<QTemporaryDir> runtime;
};

void tst_DisplayProbe::initTestCase()
{
    for (const char *name : sessionVariables)
        saved << (qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
}

// Each row starts in a session of its own: a runtime folder where no
// compositor listens, and none of the test's own display variables.
void tst_DisplayProbe::init()
{
    for (const char *name : sessionVariables)
        qunsetenv(name);
    runtime.emplace();
    QVERIFY(runtime->isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
}

void tst_DisplayProbe::cleanupTestCase()
{
    for (qsizetype i = 0; i < saved.size(); ++i) {
        if (saved.at(i))
            qputenv(sessionVariables[i], *saved.at(i));
        else
            qunsetenv(sessionVariables[i]);
    }
}

void tst_DisplayProbe::answeringDisplayLetsTheStartGoOn_data()
{
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<QByteArrayList>("environment"); // NAME=value; RUNTIME: the runtime folder
    QTest::addColumn<bool>("usable");
    // A compositor listens at wayland-test in the runtime folder.
    QTest::newRow("Wayland chosen")
        << QByteArrayList{} << QByteArrayList{"QT_QPA_PLATFORM=wayland",
                                              "WAYLAND_DISPLAY=wayland-test"}
        << true;
    QTest::newRow("Wayland socket by its path")
        << QByteArrayList{} << QByteArrayList{"QT_QPA_PLATFORM=wayland-egl",
                                              "WAYLAND_DISPLAY=RUNTIME/wayland-test"}
        << true;
    QTest::newRow("another compositor's name")
        << QByteArrayList{} << QByteArrayList{"QT_QPA_PLATFORM=wayland",
                                              "WAYLAND_DISPLAY=wayland-other"}
        << false;
    // Qt's own choice in a Wayland session: Wayland, then X11.
    QTest::newRow("Wayland session without DISPLAY")
        << QByteArrayList{} << QByteArrayList{"WAYLAND_DISPLAY=wayland-test"} << true;
    QTest::newRow("second platform of a list, with arguments")
        << QByteArrayList{} << QByteArrayList{"QT_QPA_PLATFORM=xcb:nograb;wayland:x=1",
                                              "WAYLAND_DISPLAY=wayland-test"}
        << true;
    QTest::newRow("-platform over QT_QPA_PLATFORM")
        << QByteArrayList{"-platform", "wayland"}
        << QByteArrayList{"QT_QPA_PLATFORM=offscreen", "WAYLAND_DISPLAY=wayland-other"}
        << false;
    QTest::newRow("--platform, as Qt reads it too")
        << QByteArrayList{"--platform", "offscreen"}
        << QByteArrayList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=wayland-other"} << true;
    QTest::newRow("a platform without a display") << QByteArrayList{}
                                                  << QByteArrayList{"QT_QPA_PLATFORM=vnc"} << true;
}

void tst_DisplayProbe::answeringDisplayLetsTheStartGoOn()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(QByteArrayList, environment);
    QFETCH(bool, usable);
    const ListeningSocket compositor(QFile::encodeName(runtime->filePath("wayland-test")));
    QVERIFY(compositor.listening());
    for (QByteArray setting : std::as_const(environment)) {
        setting.replace("RUNTIME", QFile::encodeName(runtime->path()));
        const qsizetype equals = setting.indexOf('=');
        qputenv(setting.left(equals).constData(), setting.mid(equals + 1));
    }
    arguments.prepend("twinport-settings");
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const QString failure = unusableDisplays(int(arguments.size()), argv.data());
    QCOMPARE(failure.isEmpty(), usable);
}

void tst_DisplayProbe::theSessionsX11DisplayAnswers()
{
    const std::optional<QByteArray> display = saved.at(3);
    if (!display || display->isEmpty())
        QSKIP("needs an X server (the _xcb case)");
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DISPLAY", *display);
    QCOMPARE(unusableDisplays(0, nullptr), QString());
    // The -display option stands for DISPLAY, as for Qt.
    qputenv("DISPLAY", ":0.bad");
    QByteArray program("twinport-settings"), option("-display"), value(*display);
    char *argv[] = {program.data(), option.data(), value.data(), nullptr};
    QCOMPARE(unusableDisplays(3, argv), QString());
}

QTEST_GUILESS_MAIN(tst_DisplayProbe)
#include "tst_displayprobe.moc"
