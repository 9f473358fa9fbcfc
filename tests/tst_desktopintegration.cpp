/*
 * Checks how the program fits into a Linux desktop. installFontSubstitutes maps the family names
 * the forms use to installed fonts, installDefaultFormFont sets the application font that new
 * windows inherit, and preferXWaylandInWaylandSession chooses QT_QPA_PLATFORM from the session
 * variables. Substitutes are installed once for the run; each test that changes the application
 * font restores it, and cleanup restores the three session variables saved at start, so no row
 * leaks settings into the next. init and cleanup both require that no top-level window is left
 * open.
 */
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QFontInfo>
#include <QtTest>

#include "DesktopSession.h"
#include "Fonts.h"
#include "TApplication.h"
#include "TBoardHighlight.h"
#include "TButton.h"
#include "TComboBox.h"
#include "TMainForm.h"
#include "TPopupForm.h"

// How the program settles into a Linux desktop: which installed fonts the
// windows' font families become, and which windowing platform it asks for.
class tst_DesktopIntegration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void familiesResolveToInstalledFonts_data();
    void familiesResolveToInstalledFonts();
    void windowsBuiltInCodeUseTheDefaultFormFont();
    void popupTextsFitTheirPlaces_data();
    void popupTextsFitTheirPlaces();
    void waylandSessionRunsThroughXWayland_data();
    void waylandSessionRunsThroughXWayland();

private:
    // Holds only the variables that were set at start; a missing entry means cleanup unsets that
    // variable again.
    QHash<QByteArray, QByteArray> savedEnvironment;
};

namespace {
const QList<QByteArray> sessionVariables{"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"};
}

void tst_DesktopIntegration::initTestCase()
{
    installFontSubstitutes();
    for (const QByteArray &name : sessionVariables) {
        if (qEnvironmentVariableIsSet(name.constData()))
            savedEnvironment.insert(name, qgetenv(name.constData()));
    }
}

void tst_DesktopIntegration::init()
{
    // Catches windows left behind by the test before, since the popup test shows a main form.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_DesktopIntegration::cleanup()
{
    for (const QByteArray &name : sessionVariables) {
        if (savedEnvironment.contains(name))
            qputenv(name.constData(), savedEnvironment.value(name));
        else
            qunsetenv(name.constData());
    }
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_DesktopIntegration::familiesResolveToInstalledFonts_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("package");
    // Without the mapping fontconfig answers with its own default, whose
    // wider letters push captions out of their designed bounds.
    QTest::newRow("MS Sans Serif") << "MS Sans Serif" << "Liberation Sans" << "fonts-liberation";
    QTest::newRow("Tahoma") << "Tahoma" << "Liberation Sans" << "fonts-liberation";
    QTest::newRow("Verdana") << "Verdana" << "DejaVu Sans" << "fonts-dejavu-core";
}

void tst_DesktopIntegration::familiesResolveToInstalledFonts()
{
    QFETCH(QString, family);
    QFETCH(QString, expected);
    QFETCH(QString, package);
    // A missing target font fails with its Debian package named, which reads better than a bare
    // family mismatch.
    QVERIFY2(QFontDatabase::families().contains(expected),
             qPrintable(expected + QStringLiteral(" is not installed (Debian package ")
                        + package + QLatin1Char(')')));
    // QFontInfo reports the face actually matched, so the family check tests the substitution, and
    // the size and style checks make sure that face keeps 11 pixels and an upright style.
    QFont font(family);
    font.setPixelSize(11);
    const QFontInfo info(font);
    QCOMPARE(info.family(), expected);
    QCOMPARE(info.pixelSize(), 11);
    QCOMPARE(info.style(), QFont::StyleNormal);
}

// Guards against popups and support windows, which set no font, taking the
// desktop's font and outgrowing their fixed layouts.
void tst_DesktopIntegration::windowsBuiltInCodeUseTheDefaultFormFont()
{
    // The previous application font is restored before the checks, because a failing QCOMPARE
    // returns at once and would leave the font changed for later tests.
    const QFont before = QApplication::font();
    installDefaultFormFont();
    QWidget window;
    // A widget with no font of its own takes the application font set just above.
    const QFontInfo info(window.font());
    QApplication::setFont(before);
    QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(info.pixelSize(), 11);
    QCOMPARE(info.bold(), false);
}

void tst_DesktopIntegration::popupTextsFitTheirPlaces_data()
{
    QTest::addColumn<QString>("circle");
    QTest::newRow("clock") << "ClockHighlight";
    QTest::newRow("protocol") << "ProtocolHighlight0";
    QTest::newRow("output") << "TermoutHighlight0";
    QTest::newRow("input") << "TerminHighlight0";
}

// Guards against a font whose letters are wider than the design's: labels
// that grow into the jumper drawing beside them or out of the panel, combo
// box items and button captions that are cut off.
void tst_DesktopIntegration::popupTextsFitTheirPlaces()
{
    QFETCH(QString, circle);
    const QFont before = QApplication::font();
    installDefaultFormFont();
    {
        TMainForm form;
        Application()->setMainForm(&form);
        form.show();
        // Waiting until the form is exposed lets layouts settle, so the geometries measured below
        // are final.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *highlight = form.findChild<TBoardHighlight *>(circle);
        QVERIFY(highlight);
        TMessage enter{CM_MOUSEENTER, 0, 0, 0};
        // The mouse entry is delivered by calling the handler directly with a CM_MOUSEENTER
        // message; the popup and its radio panel are then read from the highlight and must both
        // exist.
        highlight->CMMouseEnter(enter);
        TPopupForm *popup = highlight->FPopup;
        QVERIFY(popup);
        QWidget *panel = highlight->RadioPanel();
        QVERIFY(panel);

        for (const QLabel *label : panel->findChildren<QLabel *>()) {
            const QString what = label->text();
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(what + QStringLiteral(" is cut off")));
            QVERIFY2(panel->rect().contains(label->geometry()),
                     qPrintable(what + QStringLiteral(" leaves the panel")));
            for (const QWidget *other : panel->findChildren<QWidget *>(
                     Qt::FindDirectChildrenOnly)) {
                // Other labels are skipped; a label may not overlap any other direct child of the
                // panel.
                if (other != label && !qobject_cast<const QLabel *>(other)) {
                    QVERIFY2(!label->geometry().intersects(other->geometry()),
                             qPrintable(what + QStringLiteral(" covers ")
                                        + other->objectName()));
                }
            }
        }
        for (const QComboBox *box : panel->findChildren<QComboBox *>()) {
            // The text field: the box less its frame and drop-down button.
            const int room = box->width() - 24;
            for (int i = 0; i < box->count(); ++i)
                QVERIFY2(box->fontMetrics().horizontalAdvance(box->itemText(i)) <= room,
                         qPrintable(box->itemText(i) + QStringLiteral(" is cut off")));
        }
        for (const TButton *button : popup->findChildren<TButton *>()) {
            // Eight pixels are left for the button's frame around its caption.
            const int room = button->width() - 8;
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) <= room,
                     qPrintable(button->text() + QStringLiteral(" is cut off")));
        }
        // Clears the application's idle handler before the form goes out of scope.
        Application()->setOnIdle({});
    }
    QApplication::setFont(before);
}

void tst_DesktopIntegration::waylandSessionRunsThroughXWayland_data()
{
    // Both the user's platform choice and the result column use "-" for an unset variable, so an
    // empty string stays a real value.
    QTest::addColumn<QString>("platform"); // "-" for unset
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("expected"); // "-" for unset
    // Only when both WAYLAND_DISPLAY and DISPLAY are set and the user chose no platform does it
    // become xcb; any choice of the user, even an empty one, is kept.
    QTest::newRow("Wayland with XWayland") << "-" << "wayland-0" << ":0" << "xcb";
    QTest::newRow("Wayland only") << "-" << "wayland-0" << "" << "-";
    QTest::newRow("X11 only") << "-" << "" << ":0" << "-";
    QTest::newRow("no display") << "-" << "" << "" << "-";
    QTest::newRow("user's choice kept") << "wayland" << "wayland-0" << ":0" << "wayland";
    QTest::newRow("user's empty choice kept") << "" << "wayland-0" << ":0" << "";
}

void tst_DesktopIntegration::waylandSessionRunsThroughXWayland()
{
    QFETCH(QString, platform);
    QFETCH(QString, wayland);
    QFETCH(QString, display);
    QFETCH(QString, expected);
    auto set = [](const char *name, const QString &value) {
        if (value == QLatin1String("-"))
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    };
    set("QT_QPA_PLATFORM", platform);
    // Empty means unset for the session variables, as a desktop leaves them.
    set("WAYLAND_DISPLAY", wayland.isEmpty() ? QStringLiteral("-") : wayland);
    set("DISPLAY", display.isEmpty() ? QStringLiteral("-") : display);

    preferXWaylandInWaylandSession();

    // "-" expects the function to leave QT_QPA_PLATFORM unset, not set to an empty string.
    if (expected == QLatin1String("-"))
        QVERIFY(!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
    else
        QCOMPARE(qEnvironmentVariable("QT_QPA_PLATFORM"), expected);
}

// QTEST_MAIN creates a QApplication here, which the widgets and font tests need.
QTEST_MAIN(tst_DesktopIntegration)
#include "tst_desktopintegration.moc"
