/*
 * Installs a single application-wide event filter. When a top-level window that is not a menu is
 * hidden, it closes each visible top-level menu whose parent widget lies in that window.
 */
#include "ContextMenus.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>

namespace {

class MenuCloser : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Hide || !watched->isWidgetType())
            return false;
        const auto *window = static_cast<QWidget *>(watched);
        // Hides of child widgets and of menus themselves close nothing.
        if (!window->isWindow() || qobject_cast<const QMenu *>(window))
            return false;
        // A submenu belongs to its menu and closes with it.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *menu = qobject_cast<QMenu *>(widget);
            if (menu && menu->isVisible() && menu->parentWidget()
                && menu->parentWidget()->window() == window)
                menu->close();
        }
        return false;
    }
};

} // namespace

void closeContextMenusWithTheirWindows()
{
    // A live closer makes a second call do nothing, while a destroyed one lets a later call
    // install a fresh filter.
    static QPointer<MenuCloser> closer;
    QCoreApplication *app = QCoreApplication::instance();
    if (closer || !app)
        return;
    closer = new MenuCloser(app);
    app->installEventFilter(closer);
}
