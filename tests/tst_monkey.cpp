// A seeded random walk of user actions over the real main window: pointer
// moves onto and off circles and popups, clicks on circles, jumper drawings
// and buttons, keyboard choices in the combo boxes, menu commands and the
// instructions window's Start button. After every step the guide's
// invariants must hold. MONKEY_SEED and MONKEY_STEPS choose the walk; a
// failure names the seed, the step and the actions that led there.
//
//   MONKEY_SEED=7 MONKEY_STEPS=100000 QT_QPA_PLATFORM=offscreen tests/tst_monkey

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QPointer>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <functional>

#include "TApplication.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TButton.h"
#include "TComboBox.h"
#include "THelpForm.h"
#include "TJumperBase.h"
#include "TMainForm.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"
#include "TSetupSupporter.h"
#include "TTechForm.h"
#include "TThreeJumper.h"
#include "TTwoJumper.h"

namespace {

QStringList topLevelNames()
{
    QStringList result;
    for (const QWidget *w : QApplication::topLevelWidgets())
        result << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ')
                      + w->windowTitle();
    return result;
}

quint32 envNumber(const char *name, quint32 fallback)
{
    bool ok = false;
    const quint32 value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : fallback;
}

// One walk over one main window.
class Monkey
{
public:
    Monkey(TMainForm *form, quint32 seed)
        : m_form(form)
        , m_random(seed)
    {
        m_circles = form->BoardImage1->findChildren<TBoardHighlight *>();
    }

    // Performs one random action; returns its description.
    QString step();
    // Empty when every invariant holds, else what broke.
    QString violation() const;
    // The guide's state in one line, for tracing a walk.
    QString trace() const;

private:
    int below(int n) { return int(m_random.bounded(quint32(n))); }
    QPoint pointIn(const QWidget *w) { return QPoint(below(w->width()), below(w->height())); }
    QList<TPopupForm *> visiblePopups() const;
    QWidget *visibleSupportWindow() const;
    TMenuItem *settingsMenu() const;
    // The popup of a circle's option, whichever linked circle owns it.
    static TPopupForm *popupOf(const TBoardHighlight *circle);

    QString moveOntoCircle();
    QString moveOffCircles();
    QString moveIntoPopup();
    QString moveOffWindows();
    QString clickCircle();
    QString clickJumper();
    QString clickPopupButton();
    QString chooseByKeyboard();
    QString closePopup();
    QString chooseSettingsEntry();
    QString chooseHelpEntry();
    QString clickStart();
    QString closeSupportWindow();

    TMainForm *m_form;
    QRandomGenerator m_random;
    QList<TBoardHighlight *> m_circles;
};

TPopupForm *Monkey::popupOf(const TBoardHighlight *circle)
{
    for (const TBoardHighlight *linked : circle->LinkedCircles())
        if (linked->FPopup)
            return linked->FPopup;
    return circle->FPopup;
}

QList<TPopupForm *> Monkey::visiblePopups() const
{
    QList<TPopupForm *> result;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *popup = qobject_cast<TPopupForm *>(w); popup && popup->isVisible())
            result << popup;
    return result;
}

QWidget *Monkey::visibleSupportWindow() const
{
    for (QWidget *w : {static_cast<QWidget *>(m_form->SetSup->HelpForm()),
                       static_cast<QWidget *>(m_form->SetSup->TechForm())})
        if (w && w->isVisible())
            return w;
    return nullptr;
}

TMenuItem *Monkey::settingsMenu() const
{
    for (TMenuItem *top : m_form->MainMenu1->items())
        if (top->caption() == QLatin1String("&Settings"))
            return top;
    return nullptr;
}

QString Monkey::step()
{
    // Weighted so that popups open often enough for the actions inside them.
    struct Action
    {
        int weight;
        QString (Monkey::*perform)();
    };
    static const Action actions[] = {
        {6, &Monkey::moveOntoCircle},  {4, &Monkey::moveOffCircles},
        {4, &Monkey::moveIntoPopup},   {1, &Monkey::moveOffWindows},
        {4, &Monkey::clickCircle},     {4, &Monkey::clickJumper},
        {4, &Monkey::clickPopupButton}, {4, &Monkey::chooseByKeyboard},
        {2, &Monkey::closePopup},      {3, &Monkey::chooseSettingsEntry},
        {1, &Monkey::chooseHelpEntry}, {1, &Monkey::clickStart},
        {1, &Monkey::closeSupportWindow},
    };
    int total = 0;
    for (const Action &a : actions)
        total += a.weight;
    int pick = below(total);
    for (const Action &a : actions) {
        if (pick < a.weight) {
            const QString what = (this->*a.perform)();
            QCoreApplication::processEvents();
            return what;
        }
        pick -= a.weight;
    }
    return {};
}

QString Monkey::moveOntoCircle()
{
    TBoardHighlight *circle = m_circles.at(below(int(m_circles.size())));
    const QPoint p = pointIn(circle);
    QTest::mouseMove(circle, p);
    return QStringLiteral("move onto %1 at (%2, %3)")
        .arg(circle->objectName())
        .arg(p.x())
        .arg(p.y());
}

QString Monkey::moveOffCircles()
{
    QWidget *client = m_form->centralWidget();
    for (int tries = 0; tries < 20; ++tries) {
        const QPoint p = pointIn(client);
        bool onCircle = false;
        for (const TBoardHighlight *c : m_circles)
            onCircle = onCircle || c->rect().contains(c->mapFrom(client, p));
        if (onCircle)
            continue;
        QTest::mouseMove(client, p);
        return QStringLiteral("move onto the client area at (%1, %2)").arg(p.x()).arg(p.y());
    }
    return QStringLiteral("no free spot on the client area");
}

QString Monkey::moveIntoPopup()
{
    const QList<TPopupForm *> popups = visiblePopups();
    if (popups.isEmpty())
        return moveOntoCircle();
    TPopupForm *popup = popups.at(below(int(popups.size())));
    const QPoint p = pointIn(popup);
    QTest::mouseMove(popup, p);
    return QStringLiteral("move into popup \"%1\" at (%2, %3)")
        .arg(popup->windowTitle())
        .arg(p.x())
        .arg(p.y());
}

QString Monkey::moveOffWindows()
{
    // Far outside every window: the windows see the pointer leave.
    QCursor::setPos(-100, -100);
    return QStringLiteral("move off all windows");
}

QString Monkey::clickCircle()
{
    TBoardHighlight *circle = m_circles.at(below(int(m_circles.size())));
    const QPoint p = pointIn(circle);
    QTest::mouseMove(circle, p);
    QTest::mouseClick(circle, Qt::LeftButton, {}, p);
    return QStringLiteral("click %1 at (%2, %3)").arg(circle->objectName()).arg(p.x()).arg(p.y());
}

QString Monkey::clickJumper()
{
    QList<TJumperBase *> jumpers;
    for (TPopupForm *popup : visiblePopups())
        jumpers += popup->findChildren<TJumperBase *>();
    if (jumpers.isEmpty())
        return clickCircle();
    TJumperBase *jumper = jumpers.at(below(int(jumpers.size())));
    const QPoint p = pointIn(jumper);
    QTest::mouseMove(jumper, p);
    QTest::mouseClick(jumper, Qt::LeftButton, {}, p);
    return QStringLiteral("click jumper %1").arg(jumper->objectName());
}

QString Monkey::clickPopupButton()
{
    const QList<TPopupForm *> popups = visiblePopups();
    if (popups.isEmpty())
        return moveOntoCircle();
    TPopupForm *popup = popups.at(below(int(popups.size())));
    TButton *buttons[] = {popup->PreviousButton, popup->NextButton, popup->DoneButton};
    TButton *button = buttons[below(3)];
    const QString title = popup->windowTitle();
    QTest::mouseMove(button, button->rect().center());
    QTest::mouseClick(button, Qt::LeftButton);
    return QStringLiteral("click %1 of \"%2\"").arg(button->text(), title);
}

QString Monkey::chooseByKeyboard()
{
    QList<QComboBox *> boxes;
    for (TPopupForm *popup : visiblePopups())
        boxes += popup->findChildren<QComboBox *>();
    if (boxes.isEmpty())
        return chooseSettingsEntry();
    QComboBox *box = boxes.at(below(int(boxes.size())));
    box->window()->activateWindow();
    box->setFocus(Qt::TabFocusReason);
    // Up and Down choose an item, and so does a letter that starts one;
    // Backspace changes nothing.
    const struct
    {
        Qt::Key key;
        const char *name;
    } keys[] = {{Qt::Key_Up, "Up"},
                {Qt::Key_Down, "Down"},
                {Qt::Key_Down, "Down"},
                {Qt::Key_X, "X"},
                {Qt::Key_Backspace, "Backspace"}};
    const auto &key = keys[below(5)];
    QTest::keyClick(box, key.key);
    return QStringLiteral("key %1 in %2").arg(QLatin1String(key.name), box->objectName());
}

QString Monkey::closePopup()
{
    const QList<TPopupForm *> popups = visiblePopups();
    if (popups.isEmpty())
        return moveOffCircles();
    TPopupForm *popup = popups.at(below(int(popups.size())));
    const QString title = popup->windowTitle();
    popup->close();
    return QStringLiteral("close box of \"%1\"").arg(title);
}

QString Monkey::chooseSettingsEntry()
{
    TMenuItem *menu = settingsMenu();
    if (!menu || menu->count() == 0)
        return QStringLiteral("no Settings menu yet");
    TMenuItem *entry = menu->item(below(menu->count()));
    entry->trigger();
    return QStringLiteral("Settings > %1").arg(entry->caption());
}

QString Monkey::chooseHelpEntry()
{
    TMenuItem *entry = below(2) ? m_form->Howtousethisprogram1 : m_form->TechnicalSupport1;
    entry->trigger();
    return QStringLiteral("Help > %1").arg(entry->caption());
}

QString Monkey::clickStart()
{
    THelpForm *help = m_form->SetSup->HelpForm();
    if (!help || !help->isVisible())
        return chooseHelpEntry();
    QTest::mouseClick(help->StartButton, Qt::LeftButton);
    return QStringLiteral("instructions' Start");
}

QString Monkey::closeSupportWindow()
{
    QWidget *window = visibleSupportWindow();
    if (!window)
        return moveOffCircles();
    const QString title = window->windowTitle();
    window->close();
    return QStringLiteral("close \"%1\"").arg(title);
}

QString Monkey::trace() const
{
    QStringList shown;
    for (const TPopupForm *popup : visiblePopups())
        shown << popup->windowTitle() + (popup->FHighlight && popup->FHighlight->FPinned
                                             ? QStringLiteral(" pinned")
                                             : QString());
    QStringList lit;
    for (const TBoardHighlight *c : m_circles)
        if (c->FLit)
            lit << c->objectName();
    return QStringLiteral("popups [%1] lit [%2] 485 %3")
        .arg(shown.join(QStringLiteral(", ")), lit.join(QLatin1Char(' ')))
        .arg(m_form->_485Jumper->Closed() ? "closed" : "open");
}

QString Monkey::violation() const
{
    QStringList broken;

    // Exactly one of the two protocol jumpers is closed.
    if (m_form->_422Jumper->Closed() == m_form->_485Jumper->Closed())
        broken << QStringLiteral("protocol jumpers both %1")
                      .arg(m_form->_422Jumper->Closed() ? "closed" : "open");

    // A Settings entry is checked exactly while its popup is shown pinned.
    if (TMenuItem *menu = settingsMenu()) {
        for (TMenuItem *entry : menu->items()) {
            const TPopupForm *popup = nullptr;
            for (const TBoardHighlight *c : m_circles)
                if (c->Title() == entry->caption() && c->HighlightType() == htSettings)
                    popup = popup ? popup : popupOf(c);
            const bool shownPinned = popup && popup->isVisible() && popup->FHighlight
                                     && popup->FHighlight->FPinned;
            if (entry->isChecked() != shownPinned)
                broken << QStringLiteral("entry %1 %2 while its popup is %3")
                              .arg(entry->caption(),
                                   entry->isChecked() ? "checked" : "unchecked",
                                   !popup               ? "absent"
                                   : !popup->isVisible() ? "hidden"
                                   : shownPinned        ? "shown pinned"
                                                        : "shown unpinned");
        }
    }

    // A drop-down that shows an item names the drawing beside it.
    const struct
    {
        const TComboBox *box;
        int drawn;
    } options[] = {
        {m_form->ClockBox, m_form->ClockJumper->JumperState() == jsRight ? 1 : 0},
        {m_form->ProtocolBox, m_form->_422Jumper->Closed() ? 1 : 0},
        {m_form->TermoutBox, m_form->TermoutJumper->Closed() ? 0 : 1},
        {m_form->TerminateInBox, m_form->TerminateInJumper->Closed() ? 0 : 1},
    };
    for (const auto &option : options) {
        const int shown = option.box->ItemIndex();
        if (shown >= 0 && shown != option.drawn)
            broken << QStringLiteral("%1 shows \"%2\" beside the drawing of \"%3\"")
                          .arg(option.box->objectName(), option.box->itemText(shown),
                               option.box->itemText(option.drawn));
    }

    // Option panels are seen only inside popups.
    for (const TRadioPanel *panel : m_form->findChildren<TRadioPanel *>())
        if (panel->isVisible() && !qobject_cast<const TPopupForm *>(panel->window()))
            broken << QStringLiteral("%1 shown on %2")
                          .arg(panel->objectName(), panel->window()->objectName());

    // One popup per option (caption and type).
    QHash<QString, int> popups;
    for (const TPopupForm *popup : m_form->findChildren<TPopupForm *>())
        if (++popups[popup->windowTitle() + QString::number(popup->Tag())] == 2)
            broken << QStringLiteral("second popup \"%1\"").arg(popup->windowTitle());

    // A lit circle's popup, if its option has one, is shown.
    for (const TBoardHighlight *c : m_circles) {
        const TPopupForm *popup = popupOf(c);
        if (c->FLit && popup && !popup->isVisible())
            broken << QStringLiteral("%1 lit while its popup is hidden").arg(c->objectName());
    }
    return broken.join(QStringLiteral("; "));
}

} // namespace

class tst_Monkey : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void randomUserSessionKeepsInvariants();

private:
    QPointer<TMainForm> m_form;
    QStringList m_reports;
};

// The offscreen platform says, thousands of times, that it cannot raise a
// window; nothing else is silenced.
static QtMessageHandler g_defaultHandler = nullptr;
static void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!text.startsWith(QLatin1String("This plugin does not support")))
        g_defaultHandler(type, context, text);
}

void tst_Monkey::initTestCase()
{
    g_defaultHandler = qInstallMessageHandler(quietHandler);
}

void tst_Monkey::init()
{
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(topLevelNames().join(", ")));
    m_reports.clear();
    // A message box would wait for an answer no one gives; any report of an
    // escaped exception is a fault of its own.
    Application()->setMessageBoxHook([this](const QString &text, const QString &, unsigned) {
        m_reports << text;
        return IDOK;
    });
    m_form = new TMainForm;
    Application()->setMainForm(m_form);
}

void tst_Monkey::cleanup()
{
    delete m_form;
    Application()->setOnIdle({});
    Application()->setMessageBoxHook({});
    QCursor::setPos(-100, -100);
    QTRY_VERIFY2(QApplication::topLevelWidgets().isEmpty(),
                 qPrintable(topLevelNames().join(", ")));
}

void tst_Monkey::randomUserSessionKeepsInvariants()
{
    // The walk checks the invariants straight after each step, which needs
    // every event of the step delivered by then, as the offscreen platform
    // does. On a real X server the leave handlers read the server's pointer
    // and its crossing events arrive later, in the middle of the next steps;
    // the end-to-end tests drive the pointer paths there instead.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QSKIP("needs events delivered at once (offscreen platform)");
    const quint32 seed = envNumber("MONKEY_SEED", 20261212);
    const quint32 steps = envNumber("MONKEY_STEPS", 5000);
    m_form->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    // The circles build their menu entries on their first paint.
    QTRY_VERIFY(m_form->ProtocolHighlight3->FPrepared && m_form->ClockHighlight->FPrepared);
    // The support windows come with the first idle moment, which only a
    // loop that waits for events reaches (QTest's waits never block).
    QEventLoop loop;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (m_form->SetSup->HelpForm())
            loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    QVERIFY(m_form->SetSup->HelpForm());

    Monkey monkey(m_form, seed);
    QStringList recent;
    for (quint32 i = 1; i <= steps; ++i) {
        recent << monkey.step();
        if (qEnvironmentVariableIsSet("MONKEY_TRACE"))
            qInfo("%u %s | %s", i, qPrintable(recent.last()), qPrintable(monkey.trace()));
        if (recent.size() > 12)
            recent.removeFirst();
        const QString broken = monkey.violation();
        if (!broken.isEmpty() || !m_reports.isEmpty()) {
            const QString message =
                QStringLiteral("MONKEY_SEED=%1, step %2: %3\nlast actions:\n  %4")
                    .arg(seed)
                    .arg(i)
                    .arg(broken.isEmpty() ? m_reports.join(QLatin1Char(' ')) : broken,
                         recent.join(QStringLiteral("\n  ")));
            QFAIL(qPrintable(message));
        }
    }
}

QTEST_MAIN(tst_Monkey)
#include "tst_monkey.moc"
