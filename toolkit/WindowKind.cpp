#include "WindowKind.h"

#include <QEvent>
#include <QWidget>

#include "XServerQuery.h"

namespace {

// Writes the window's X window type whenever it is shown: the Show event
// comes after Qt has made the native window, before it maps it, and Qt
// writes its own type again when it makes the native window anew.
class WindowTypeWriter : public QObject
{
public:
    WindowTypeWriter(QWidget *window, QByteArrayList types)
        : QObject(window), m_types(std::move(types))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent())
            XServerQuery::setWindowType(static_cast<QWidget *>(watched), m_types);
        return false;
    }

private:
    QByteArrayList m_types;
};

} // namespace

WindowKind WindowKind::of(WindowKeeper::Role role)
{
    switch (role) {
    case WindowKeeper::Role::Tool:
        // A sizeable tool window with a small caption and a close box only:
        // it is never maximised or minimised on its own. Window managers
        // read the buttons from the Motif hints, which Qt writes from these
        // flags; openbox ignores them and offers maximise and minimise to
        // every type but toolbar (and menu), which keeps the same frame,
        // focus and stacking. Transient for the main window (Qt::Tool), it
        // stays above that window and no other program's.
        return {Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                    | Qt::WindowCloseButtonHint,
                {"TOOLBAR", "UTILITY"}};
    case WindowKeeper::Role::Support:
        // A window of its own with every caption button (named, or Qt takes
        // the flags for a dialog's), transient for the main window (Qt
        // writes WM_TRANSIENT_FOR only for dialogs and tool windows), so that
        // it stays above the program's windows and no other program's.
        return {Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                    | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint,
                {}};
    case WindowKeeper::Role::Main:
        break;
    }
    return {Qt::Window, {}};
}

void WindowKind::apply(QWidget *window, WindowKeeper::Role role)
{
    if (!window || role == WindowKeeper::Role::Main)
        return;
    const WindowKind kind = of(role);
    window->setWindowFlags(kind.flags);
    if (kind.netWmTypes.isEmpty())
        return;
    for (QObject *child : window->children()) {
        if (dynamic_cast<WindowTypeWriter *>(child))
            return; // managed before
    }
    new WindowTypeWriter(window, kind.netWmTypes);
}
