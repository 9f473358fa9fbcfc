/*
 * A Qt Test case that drives TSetupSupporter::SetupWindows against a main window it builds itself,
 * then checks what the call produces: the header label, the instructions window, the technical
 * support window, the installed-cards window and the item added to the File menu. init resets the
 * driver and screen-size seams, sets the reported card count to 3 through an environment variable,
 * and installs a message-box hook that records each text and answers IDOK. Each test calls
 * createSupporter, changes settings, calls SetupWindows and inspects the result. Settings must
 * therefore be set before SetupWindows. cleanup deletes the main window with everything it owns,
 * and fails if a recorded message box or a top-level widget remains.
 */
#include <cmath>

#include <QtTest>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWindow>

#include "Anchors.h"
#include "CardDriver.h"
#include "DriverSeam.h"
#include "TApplication.h"
#include "TButton.h"
#include "THelpForm.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TPCIForm.h"
#include "TRichEdit.h"
#include "ScreenSizeSeam.h"
#include "TSetupSupporter.h"
#include "TTechForm.h"

// This case runs with the stand-in driver library on the search path; its
// GetNumCards answers NORVELDRV_FIXTURE_CARDS.

namespace {

// Passed both to setCallHow and into the expected support text, so the two sides compare the same
// string.
const QString callHow = QStringLiteral("Monday to Friday, 8 AM to 5 PM, at (555) 010-2030");

// The instructions text for NORVEL's card with the given heading, note and
// card-list paragraph, written out as the window must carry it.
QString expectedInstructions(const QString &heading, bool note, const QString &cardName)
{
    // Builds the markup by plain concatenation with \r\n line ends. The heading and card name are
    // inserted without escaping, so it only suits names with no markup characters. The escaping
    // test therefore compares the rendered plain text instead.
    QString rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
        "Verdana;}}{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64"
        "\\blue255;\\red255\\green64\\blue64;}\\viewkind4\\uc1\\pard\\f0\\fs32\\cf0\r\n{\\b ";
    // The heading is the company name, a space, then the card name with any " Series" suffix, as
    // the test rows pass it.
    rtf += heading;
    rtf += " Settings Program}\\par\\par\\fs24\r\n"
           "This program will help you configure the option jumpers and settings associated "
           "with this product. You should have the product in-hand when first using this "
           "program.\\par\\par\r\n"
           "{\\cf1\\fs24\\b Yellow circles} provide information on configuring jumpers and "
           "switches.\\par\\par\r\n"
           "{\\cf2\\fs24\\b Blue circles} are informational only. They provide information on "
           "standard and optional features of the product family.\\par\\par\r\n"
           "{\\cf3\\fs24\\b Red circles} handle calibration and types of configuration that "
           "require actually controlling the hardware device. Run this settings program again "
           "once the card is installed. Repeat the {\\cf1 setup circles} (using the same "
           "settings) to configure this program, then perform the {\\cf3 calibration circles}."
           "\\par\\par\r\n"
           "Mouse over the highlight circles to see configuration or information popups for "
           "{\\cf1 setup}, {\\cf2 features}, and {\\cf3 calibration}. Click a highlight circle "
           "to make its popup remain on-screen. You can have all or as many of these popups "
           "onscreen at the same time as you desire.\\par\\par\r\n";
    // Callers pass the multi-port setting here, so the note paragraph is expected only when
    // MultiPort is on.
    if (note) {
        rtf += "{\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  "
               "the configuration options for each port are handled identically; this program "
               "only shows the setup once, but you need to perform this setup for each group of "
               "options on your device.\\par\\par\r\n";
    }
    // The card-list paragraph is expected only when cards were listed. Tests with no card-string
    // event pass an empty name.
    if (!cardName.isEmpty()) {
        rtf += "To see a list of " + cardName + " cards installed, click \"Display " + cardName
               + " Cards Installed\" under the File menu.\\par\\par\r\n";
    }
    // Closes the outermost group opened by {\rtf1.
    rtf += "}";
    return rtf;
}

} // namespace

class tst_SupportWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init before, and cleanup after, every test function and every data row.
    void init();
    void cleanup();

    void mainWindowSettingsGiveTheirTexts();
    void textsFollowTheSettings_data();
    void textsFollowTheSettings();
    void supportTextIsTheMemosWholeText();
    void namesWithRtfCharactersShowAsWritten();
    void windowsAreNamedOwnedAndStayOnTop();
    void instructionsAreLoadedAsRichText();

    void threeCardsWithAnEmptySecondText();
    void noCardFound_data();
    void noCardFound();
    void cardCountIsBounded_data();
    void cardCountIsBounded();
    void namesShowExactlyTheirCharacters_data();
    void namesShowExactlyTheirCharacters();
    void fileItemMustBeCapturedExactly_data();
    void fileItemMustBeCapturedExactly();
    void displayPCIShowsTheHiddenList();

    void instructionsGrowWithTheScreen_data();
    void instructionsGrowWithTheScreen();
    void instructionsScaleByTheMainWindowsScreen_data();
    void instructionsScaleByTheMainWindowsScreen();
    void closeButtonsKeepTheirComputedPlaces();
    void closeButtonsAndCloseBoxesOnlyHide();
    void buttonsComeFirstInTabOrder();
    void instructionsOpenCentredOverTheMainWindow();

private:
    // The defaults build the usual menu. Other captions, or no menu at all, test when the File
    // item is found.
    TSetupSupporter *createSupporter(const QString &fileCaption = QStringLiteral("&File"),
                                     bool withMenu = true);

    // A QPointer, so cleanup's delete is a no-op when no main window was built. Deleting it also
    // destroys the supporter and its windows, which are its children.
    QPointer<QMainWindow> m_main;
    // Set only by createSupporter when it builds a menu; only tests that build one read it.
    TMenuItem *m_file = nullptr;
    // Holds the text of each message box raised through the application hook. A test that expects
    // a box must clear this list, or cleanup fails.
    QStringList m_boxes;
};

void tst_SupportWindows::init()
{
    // A window left over from the previous test fails here rather than skewing this one.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    DriverSeam::reset();
    // An empty size removes any screen-size override; createSupporter then sets its own.
    ScreenSizeSeam::setSize({});
    // Three cards by default. Tests that need another count set it before SetupWindows, which
    // reads it through the driver.
    qputenv("NORVELDRV_FIXTURE_CARDS", "3");
    m_boxes.clear();
    // Answering IDOK without showing a box keeps the tests from blocking on a modal dialog.
    Application()->setMessageBoxHook([this](const QString &text, const QString &, unsigned) {
        m_boxes << text;
        return int(IDOK);
    });
}

void tst_SupportWindows::cleanup()
{
    // Unregisters the main form before it is deleted.
    Application()->setMainForm(nullptr);
    delete m_main;
    // Any message box a test did not expect and clear fails the test.
    QVERIFY(m_boxes.isEmpty());
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// A main window like the card guide's: a client area, and a main menu with
// a File item holding Exit, then Help.
TSetupSupporter *tst_SupportWindows::createSupporter(const QString &fileCaption, bool withMenu)
{
    // The header label is parented to the central widget, so the main window needs one.
    m_main = new QMainWindow;
    m_main->setCentralWidget(new QWidget);
    m_main->resize(800, 600);
    // Without a menu no File item exists, so no display item can be added.
    if (withMenu) {
        auto *menu = new TMainMenu(m_main, m_main->menuBar());
        // The supporter adds its item only to a File item whose caption is exactly "&File"; the
        // caption parameter varies this.
        m_file = new TMenuItem(m_main);
        m_file->setCaption(fileCaption);
        auto *exit = new TMenuItem(m_file);
        exit->setCaption(QStringLiteral("&Exit"));
        // Exit is the only child, so the File item holds 1 entry before set-up and 2 once the
        // display item is inserted.
        m_file->add(exit);
        menu->add(m_file);
        auto *help = new TMenuItem(m_main);
        help->setCaption(QStringLiteral("&Help"));
        menu->add(help);
    }
    // Registered as the application's main form.
    Application()->setMainForm(m_main);

    auto *supporter = new TSetupSupporter(m_main);
    supporter->setObjectName(QStringLiteral("SetSup"));
    supporter->setCompanyName(QStringLiteral("NORVEL"));
    supporter->setCardNameA(QStringLiteral("TWINPORT-2"));
    supporter->setCardNameB(QStringLiteral("TWINPORT-2"));
    supporter->setCallHow(callHow);
    supporter->setMultiPort(true);
    // At 640x480 the scale is min(480/450, 640/800) = 0.8, which is raised to 1. Tests that don't
    // set a size therefore see the unscaled 305 x 138 instructions window.
    ScreenSizeSeam::setSize(QSize(640, 480));
    return supporter;
}

// The card guide's own settings: no card-string event, so the card counts
// as found and the driver library is never loaded.
void tst_SupportWindows::mainWindowSettingsGiveTheirTexts()
{
    TSetupSupporter *supporter = createSupporter();
    // Taken before set-up so the check after it shows that no load happened during SetupWindows.
    const int loads = DriverSeam::loads();
    supporter->SetupWindows();
    QCOMPARE(supporter->HeaderLabel()->text(),
             QStringLiteral("TWINPORT-2 Series Settings Program"));
    QCOMPARE(supporter->InstructionsText(),
             expectedInstructions(QStringLiteral("NORVEL TWINPORT-2 Series"), true, QString()));
    // With no card-string event, no installed-cards window is created and no display item joins
    // the File menu.
    QVERIFY(!supporter->PCIForm());
    QVERIFY(!m_main->findChild<TPCIForm *>());
    QVERIFY(!m_main->findChild<TMenuItem *>(QStringLiteral("DisplayPCI")));
    QCOMPARE(m_file->count(), 1);
    QCOMPARE(DriverSeam::loads(), loads);
}

void tst_SupportWindows::textsFollowTheSettings_data()
{
    // bSeries adds " Series", useB picks card name B, and multiPort adds the note paragraph.
    QTest::addColumn<bool>("series");
    QTest::addColumn<bool>("useB");
    QTest::addColumn<bool>("multiPort");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("heading");

    // With bSeries off, both header and heading lose " Series".
    QTest::newRow("bSeries off") << false << false << true
                                 << "TWINPORT-2 Settings Program" << "NORVEL TWINPORT-2";
    // The UseCardNameB row takes the QUADPORT name the test gives card name B.
    QTest::newRow("UseCardNameB on") << true << true << true
                                     << "QUADPORT Series Settings Program"
                                     << "NORVEL QUADPORT Series";
    // With MultiPort off the texts match the defaults except that the note paragraph is dropped.
    QTest::newRow("MultiPort off") << true << false << false
                                   << "TWINPORT-2 Series Settings Program"
                                   << "NORVEL TWINPORT-2 Series";
}

void tst_SupportWindows::textsFollowTheSettings()
{
    QFETCH(bool, series);
    QFETCH(bool, useB);
    QFETCH(bool, multiPort);
    QFETCH(QString, header);
    QFETCH(QString, heading);
    TSetupSupporter *supporter = createSupporter();
    // createSupporter gives both names the same value, so B needs a distinct one for the useB row
    // to be told apart.
    supporter->setCardNameB(QStringLiteral("QUADPORT"));
    supporter->setBSeries(series);
    supporter->setUseCardNameB(useB);
    supporter->setMultiPort(multiPort);
    supporter->SetupWindows();
    QCOMPARE(supporter->HeaderLabel()->text(), header);
    // No card-string event is set, so no card-list paragraph is expected.
    QCOMPARE(supporter->InstructionsText(), expectedInstructions(heading, multiPort, QString()));
}

// A name with braces, backslashes or non-ASCII letters once broke the
// instructions' markup (an early closing brace ended the document).
void tst_SupportWindows::namesWithRtfCharactersShowAsWritten()
{
    TSetupSupporter *supporter = createSupporter();
    supporter->setCompanyName(QStringLiteral("A{B}\\C \\par"));
    supporter->setCardNameA(QStringLiteral("Çarte-€"));
    supporter->SetupWindows();
    // Compares rendered plain text, so how the supporter escapes the name in markup is left open;
    // only the visible characters count.
    const QString text = supporter->HelpForm()->HelpRich->toPlainText();
    QVERIFY2(text.startsWith(QStringLiteral("A{B}\\C \\par Çarte-€ Series Settings Program")),
             qPrintable(text.left(80)));
    QVERIFY(text.contains(QStringLiteral("Yellow circles provide information")));
}

void tst_SupportWindows::supportTextIsTheMemosWholeText()
{
    TSetupSupporter *supporter = createSupporter();
    supporter->SetupWindows();
    const QString expected = QStringLiteral(
        "There are several ways to get technical support. First and fastest is to skim the "
        "relevant sections of the manual. However, some questions require personal assistance, "
        "and NORVEL stands ready to provide that help. You can call us ") + callHow
        + QStringLiteral(" for any of your product questions.\r\n\r\nIn order to provide the "
        "best and fastest support possible, we ask that you be at your computer when you call, "
        "and have the NORVEL product manual and Software Master CD at hand.");
    QCOMPARE(supporter->SupportText(), expected);
    QPlainTextEdit *memo = supporter->TechForm()->TechMemo;
    // The plain-text editor reports line breaks as \n, so the expected \r\n pairs are turned into
    // \n first.
    QCOMPARE(memo->toPlainText(), QString(expected).replace("\r\n", "\n"));
    // "\r\n\r\n" yields two block breaks: the first paragraph, an empty block, then the second.
    QCOMPARE(memo->document()->blockCount(), 3); // paragraph, empty line, paragraph
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void tst_SupportWindows::windowsAreNamedOwnedAndStayOnTop()
{
    TSetupSupporter *supporter = createSupporter();
    // Every index gives a non-empty text, so cards count as found and the installed-cards window
    // and menu item are created.
    supporter->setOnGetCardString([](QObject *, int i) { return QString::number(i); });
    supporter->SetupWindows();

    QLabel *header = supporter->HeaderLabel();
    QCOMPARE(header->objectName(), QStringLiteral("HeaderLabel"));
    QCOMPARE(header->parentWidget(), m_main->centralWidget());
    QCOMPARE(header->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(header->font().pointSize(), 18);
    QVERIFY(header->font().bold());
    // The header starts at the client area's top-left and spans its full width.
    QCOMPARE(header->geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(header->width(), m_main->centralWidget()->width());
    QVERIFY(header->alignment() & Qt::AlignHCenter);
    // Aligned to the top, it spans the client area after a resize too.
    m_main->show();
    // Resized after showing, to check the header tracks the client width and is not just sized
    // once.
    m_main->resize(1000, 700);
    QCOMPARE(header->geometry(), QRect(0, 0, m_main->centralWidget()->width(), header->height()));
    QVERIFY(header->height() > 0);

    struct Expect { QWidget *form; const char *name; QString caption; };
    const Expect forms[] = {
        {supporter->HelpForm(), "HelpForm", "Instructions for Settings utility"},
        {supporter->TechForm(), "TechForm", "Technical Support"},
        {supporter->PCIForm(), "PCIForm", "TWINPORT-2 Cards installed"},
    };
    for (const Expect &e : forms) {
        QVERIFY(e.form);
        QCOMPARE(e.form->objectName(), QString::fromLatin1(e.name));
        QCOMPARE(e.form->windowTitle(), e.caption);
        // Each window is a child of the main window, so deleting the main window in cleanup
        // removes them too.
        QCOMPARE(e.form->parent(), m_main.data());
        QVERIFY(e.form->isWindow());
        // Above the main window (transient for it as a dialog), not above
        // other programs.
        QCOMPARE(e.form->windowType(), Qt::Dialog);
        QVERIFY(!(e.form->windowFlags() & Qt::WindowStaysOnTopHint));
    }
    for (const char *name : {"HelpLabel", "HelpRich", "StartButton"})
        QVERIFY2(supporter->HelpForm()->findChild<QWidget *>(name), name);
    // The instructions window has no Close button; its only button is Start.
    QVERIFY(!supporter->HelpForm()->CloseButton);
    QCOMPARE(supporter->TechForm()->findChild<QWidget *>("TechMemo"),
             supporter->TechForm()->TechMemo);
    QCOMPARE(supporter->TechForm()->CloseButton->objectName(), QStringLiteral("CloseButton"));
    QCOMPARE(supporter->PCIForm()->PCIMemo->objectName(), QStringLiteral("PCIMemo"));
    QCOMPARE(supporter->PCIForm()->CloseButton->objectName(), QStringLiteral("CloseButton"));
    QCOMPARE(supporter->PCIForm()->PCIMemo->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(supporter->PCIForm()->PCIMemo->font().pointSize(), 10);

    THelpForm *help = supporter->HelpForm();
    QCOMPARE(help->HelpLabel->text(), QStringLiteral("How to use this program"));
    QCOMPARE(help->HelpLabel->font().family(), QStringLiteral("Verdana"));
    QCOMPARE(help->HelpLabel->font().pointSize(), 12);
    QCOMPARE(help->StartButton->text(), QStringLiteral("Start"));
    // Start sits at y 105 and is 25 high, ending at 130, 8 pixels above the 138-pixel client
    // bottom.
    QCOMPARE(help->StartButton->size(), QSize(173, 25));
    QCOMPARE(help->StartButton->y(), 105);
    // The rich view ends at 24 + 73 = 97, leaving 8 pixels above Start.
    QCOMPARE(help->HelpRich->geometry(), QRect(0, 24, 305, 73));
    QCOMPARE(help->HelpRich->palette().color(QPalette::Base), QColor(0xDD, 0xDD, 0xDD));
    // Anchored on all four edges, the rich view grows with the window; Start, anchored only to the
    // bottom, keeps its distance from it.
    QCOMPARE(anchors(help->HelpRich), akLeft | akTop | akRight | akBottom);
    QCOMPARE(anchors(help->StartButton), TAnchors(akBottom));
}

void tst_SupportWindows::instructionsAreLoadedAsRichText()
{
    TSetupSupporter *supporter = createSupporter();
    supporter->SetupWindows();
    const QString shown = supporter->HelpForm()->HelpRich->toPlainText();
    QVERIFY2(shown.startsWith(QStringLiteral("NORVEL TWINPORT-2 Series Settings Program")),
             qPrintable(shown.left(80)));
    QVERIFY(shown.contains(QStringLiteral("Yellow circles provide information")));
    // No backslash in the shown text means the markup was parsed, not shown literally.
    QVERIFY(!shown.contains(QLatin1Char('\\')));
    QVERIFY(supporter->HelpForm()->HelpRich->isReadOnly());
}

// An empty card text adds no line, and one non-empty line is enough for the
// card to count as found.
void tst_SupportWindows::threeCardsWithAnEmptySecondText()
{
    TSetupSupporter *supporter = createSupporter();
    QList<int> asked;
    // Records each index asked. Returning a marker for a wrong sender would put it in the list and
    // fail the comparison below.
    supporter->setOnGetCardString([&](QObject *sender, int index) {
        asked << index;
        if (sender != supporter)
            return QStringLiteral("wrong sender");
        // Index 1 gives an empty text, which must add no line to the list.
        return index == 1 ? QString() : QStringLiteral("TWINPORT-2 #%1 at D000").arg(index);
    });
    supporter->SetupWindows();
    QCOMPARE(asked, (QList<int>{0, 1, 2}));
    // The driver was loaded to ask for the card count, here 3 from the environment.
    QVERIFY(CardDriver::DriverBound());
    QCOMPARE(supporter->PCIForm()->PCIMemo->toPlainText(),
             QStringLiteral("TWINPORT-2 #0 at D000\nTWINPORT-2 #2 at D000"));
    QCOMPARE(supporter->HeaderLabel()->text(),
             QStringLiteral("TWINPORT-2 Series Settings Program"));
    QVERIFY(supporter->PCIForm()->isVisible());
    // With cards found, the instructions gain the card-list paragraph, which names card A.
    QCOMPARE(supporter->InstructionsText(),
             expectedInstructions(QStringLiteral("NORVEL TWINPORT-2 Series"), true,
                                  QStringLiteral("TWINPORT-2")));
}

void tst_SupportWindows::noCardFound_data()
{
    QTest::addColumn<QByteArray>("count");
    // The bound column decides whether the driver library can be loaded.
    QTest::addColumn<bool>("bound");  // false: the library cannot be loaded
    QTest::addColumn<bool>("empty");  // every card text empty
    QTest::addColumn<bool>("series");
    QTest::addColumn<QString>("header");

    const QString seriesHeader = QStringLiteral("No TWINPORT-2 Series Card Found");
    // Counts of 0 and -3 both give no card. "all texts empty" asks for 2 texts and gets only empty
    // ones.
    QTest::newRow("count 0") << QByteArray("0") << true << false << true << seriesHeader;
    QTest::newRow("negative count") << QByteArray("-3") << true << false << true << seriesHeader;
    QTest::newRow("all texts empty") << QByteArray("2") << true << true << true << seriesHeader;
    QTest::newRow("no library") << QByteArray("3") << false << false << true << seriesHeader;
    // With bSeries off the header drops " Series" as well.
    QTest::newRow("bSeries off") << QByteArray("0") << true << false << false
                                 << QStringLiteral("No TWINPORT-2 Found");
}

// Unbound GetNumCards must never be called: the list then reads as no card.
void tst_SupportWindows::noCardFound()
{
    QFETCH(QByteArray, count);
    QFETCH(bool, bound);
    QFETCH(bool, empty);
    QFETCH(bool, series);
    QFETCH(QString, header);
    // Set before set-up, which reads the count through the driver.
    qputenv("NORVELDRV_FIXTURE_CARDS", count);
    if (!bound)
        DriverSeam::reset("NORVELDRV-not-installed.dll");
    TSetupSupporter *supporter = createSupporter();
    supporter->setBSeries(series);
    int asked = 0;
    supporter->setOnGetCardString([&](QObject *, int) {
        ++asked;
        return empty ? QString() : QStringLiteral("card");
    });
    supporter->SetupWindows();
    QCOMPARE(CardDriver::DriverBound(), bound);
    // The card-string event runs only in the "all texts empty" row, once per card: 2 calls. A
    // zero, negative or unbound count never calls it.
    QCOMPARE(asked, empty ? count.toInt() : 0);
    // In every row the list reads "No Card Found".
    QCOMPARE(supporter->PCIForm()->PCIMemo->toPlainText(), QStringLiteral("No Card Found"));
    QCOMPARE(supporter->HeaderLabel()->text(), header);
    // In every case the instructions are still flagged as pending.
    QVERIFY(supporter->isHelpPending());
}

// A driver that reported 2,147,483,647 cards held the set-up on the GUI
// thread for hours. The list stops at TSetupSupporter::MaxCards, and a
// larger count is reported once, as the driver's fault, after the set-up.
void tst_SupportWindows::cardCountIsBounded_data()
{
    QTest::addColumn<QByteArray>("count");
    QTest::addColumn<int>("listed");
    QTest::addColumn<bool>("reported");

    // Exactly 256 lists all cards with no report. 257 and above list the first 256 and report
    // once.
    QTest::newRow("at the limit") << QByteArray("256") << 256 << false;
    QTest::newRow("one above") << QByteArray("257") << 256 << true;
    QTest::newRow("largest count") << QByteArray("2147483647") << 256 << true;
}

void tst_SupportWindows::cardCountIsBounded()
{
    QFETCH(QByteArray, count);
    QFETCH(int, listed);
    QFETCH(bool, reported);
    // Pins the limit so the row numbers above stay in step with it.
    QCOMPARE(TSetupSupporter::MaxCards, 256);
    qputenv("NORVELDRV_FIXTURE_CARDS", count);
    TSetupSupporter *supporter = createSupporter();
    int asked = 0;
    supporter->setOnGetCardString([&](QObject *, int index) {
        ++asked;
        return QStringLiteral("card %1").arg(index);
    });
    supporter->SetupWindows();
    QCOMPARE(asked, listed);
    const QStringList lines =
        supporter->PCIForm()->PCIMemo->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), listed);
    // With 256 listed, the last line is "card 255", so indexes 0 to 255 were asked in order.
    QCOMPARE(lines.last(), QStringLiteral("card %1").arg(listed - 1));
    QCOMPARE(supporter->HeaderLabel()->text(),
             QStringLiteral("TWINPORT-2 Series Settings Program"));
    QVERIFY(supporter->isHelpPending());

    // The report comes once the set-up has returned, and only once.
    QVERIFY(m_boxes.isEmpty());
    if (reported) {
        // QTRY spins the event loop until the report recorded by the hook arrives.
        QTRY_COMPARE(m_boxes.size(), 1);
        // The report carries the driver's count in decimal, e.g. "257".
        QVERIFY2(m_boxes.first().contains(QString::fromLatin1(count)), qPrintable(m_boxes.first()));
        QVERIFY(m_boxes.first().contains(QStringLiteral("driver is at fault")));
        QVERIFY(m_boxes.first().contains(QStringLiteral("first 256")));
    }
    // A second report would have been queued by the set-up: it has run once
    // a call queued after the set-up has.
    bool drained = false;
    QMetaObject::invokeMethod(this, [&drained] { drained = true; }, Qt::QueuedConnection);
    // QTRY_VERIFY keeps processing events until the queued lambda has run.
    QTRY_VERIFY(drained);
    QCOMPARE(m_boxes.size(), reported ? 1 : 0);
    // Cleared because cleanup fails on any box left in the list.
    m_boxes.clear();
}

// Names once went into the header line as markup ("TWIN<b>PORT</b>-2" drew
// "PORT" in bold and hid the tags), into a menu caption with a lone "&" as a
// mnemonic, and into a window title with "[*]" hidden as the unsaved mark.
void tst_SupportWindows::namesShowExactlyTheirCharacters_data()
{
    QTest::addColumn<QString>("cardName");
    // Each row holds characters that a label, window title or menu caption would otherwise read as
    // markup, an entity, a mnemonic or a modified mark.
    QTest::newRow("markup") << "TWIN<b>PORT</b>-2";
    QTest::newRow("entity") << "TWINPORT&amp;2";
    QTest::newRow("ampersand") << "TWIN&PORT-2";
    QTest::newRow("modified mark") << "TWINPORT[*]-2";
}

void tst_SupportWindows::namesShowExactlyTheirCharacters()
{
    QFETCH(QString, cardName);
    TSetupSupporter *supporter = createSupporter();
    supporter->setCardNameA(cardName);
    supporter->setOnGetCardString([](QObject *, int) { return QStringLiteral("card"); });
    supporter->SetupWindows();

    QLabel *header = supporter->HeaderLabel();
    // Plain-text format makes the label show tags and entities as written.
    QCOMPARE(header->textFormat(), Qt::PlainText);
    QCOMPARE(header->text(), cardName + QStringLiteral(" Series Settings Program"));
    QCOMPARE(supporter->HelpForm()->HelpLabel->textFormat(), Qt::PlainText);

    // What the title bar shows: Qt's own reading of the window title.
    TPCIForm *pciForm = supporter->PCIForm();
    // The platform window exists because the installed-cards window was shown when cards were
    // found.
    QVERIFY(pciForm->windowHandle());
    QCOMPARE(pciForm->windowHandle()->title(), cardName + QStringLiteral(" Cards installed"));

    // A menu draws "&&" as "&" and takes a lone "&" as a mnemonic.
    auto *item = m_main->findChild<TMenuItem *>(QStringLiteral("DisplayPCI"));
    QVERIFY(item);
    // No mnemonic means each "&" in the name was doubled in the caption.
    QVERIFY(QKeySequence::mnemonic(item->text()).isEmpty());
    // Turning "&&" back into "&" must give the raw name, so nothing else was changed.
    QCOMPARE(QString(item->text()).replace(QStringLiteral("&&"), QStringLiteral("&")),
             QStringLiteral("Display ") + cardName + QStringLiteral(" Cards Installed"));
}

void tst_SupportWindows::fileItemMustBeCapturedExactly_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("withMenu");
    QTest::addColumn<bool>("added");
    // Only the exact "&File" caption gets the item. "File", "&file" and a missing menu leave the
    // File menu as built.
    QTest::newRow("&File") << "&File" << true << true;
    QTest::newRow("File without ampersand") << "File" << true << false;
    QTest::newRow("&file in lower case") << "&file" << true << false;
    QTest::newRow("no main menu") << "&File" << false << false;
}

void tst_SupportWindows::fileItemMustBeCapturedExactly()
{
    QFETCH(QString, caption);
    QFETCH(bool, withMenu);
    QFETCH(bool, added);
    TSetupSupporter *supporter = createSupporter(caption, withMenu);
    supporter->setOnGetCardString([](QObject *, int) { return QStringLiteral("card"); });
    supporter->SetupWindows();
    auto *item = m_main->findChild<TMenuItem *>(QStringLiteral("DisplayPCI"));
    QCOMPARE(item != nullptr, added);
    if (added) {
        // The display item is inserted at index 0, ahead of Exit.
        QCOMPARE(m_file->item(0), item);
        QCOMPARE(m_file->count(), 2);
        QCOMPARE(item->parent(), m_file);
        QCOMPARE(item->caption(), QStringLiteral("Display TWINPORT-2 Cards Installed"));
    } else if (withMenu) {
        QCOMPARE(m_file->count(), 1);
    }
    // The installed-cards window is created and shown whether or not a menu item could be added.
    QVERIFY(supporter->PCIForm());
    QVERIFY(supporter->PCIForm()->isVisible());
}

void tst_SupportWindows::displayPCIShowsTheHiddenList()
{
    TSetupSupporter *supporter = createSupporter();
    supporter->setOnGetCardString([](QObject *, int) { return QStringLiteral("card"); });
    supporter->SetupWindows();
    TPCIForm *form = supporter->PCIForm();
    // The Close button only hides the window, so the menu item can show it again.
    form->CloseButton->click();
    QVERIFY(form->isHidden());
    // Item 0 is the display item; clicking it reshows the same window with its list, 3 cards from
    // the environment.
    m_file->item(0)->click();
    QVERIFY(form->isVisible());
    QCOMPARE(form->PCIMemo->toPlainText(), QStringLiteral("card\ncard\ncard"));
}

void tst_SupportWindows::instructionsGrowWithTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("client");
    // The fitted window is 305 x (130 + 8); s = min(h / 450, w / 800), at least 1.
    QTest::newRow("1024x768") << QSize(1024, 768) << QSize(390, 177);  // s = 1.28
    QTest::newRow("1600x900") << QSize(1600, 900) << QSize(610, 276);  // s = 2.0
    QTest::newRow("640x480") << QSize(640, 480) << QSize(305, 138);    // 0.8 -> 1.0
    // Width alone would allow 2.4, but 400/450 is about 0.89, so height limits the scale and it is
    // raised to 1.
    QTest::newRow("wide but low") << QSize(1920, 400) << QSize(305, 138);
}

void tst_SupportWindows::instructionsGrowWithTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, client);
    TSetupSupporter *supporter = createSupporter();
    // Overrides createSupporter's 640x480 before set-up reads the screen size.
    ScreenSizeSeam::setSize(screen);
    supporter->SetupWindows();
    THelpForm *help = supporter->HelpForm();
    QCOMPARE(help->size(), client);

    // The rich view follows all four edges; Start keeps its distance from
    // the bottom and stays centred.
    help->show();
    // The extra height is client height minus 138. For 1024x768 that is 39, so the view is 112
    // high and Start moves to y 144.
    QCOMPARE(help->HelpRich->geometry(),
             QRect(0, 24, client.width(), 73 + client.height() - 138));
    QCOMPARE(help->StartButton->y(), 105 + client.height() - 138);
    // A tolerance of one pixel allows for rounding when centring on an odd width.
    QVERIFY(qAbs(help->StartButton->geometry().center().x() - client.width() / 2) <= 1);
    QCOMPARE(help->HelpLabel->width(), client.width());
}

// On two monitors the instructions window opens over the main window, on the
// main window's screen, and is scaled by that screen, not the primary one.
void tst_SupportWindows::instructionsScaleByTheMainWindowsScreen_data()
{
    QTest::addColumn<int>("screenIndex");

    QTest::newRow("first screen") << 0;
    QTest::newRow("second screen") << 1;
}

void tst_SupportWindows::instructionsScaleByTheMainWindowsScreen()
{
    QFETCH(int, screenIndex);
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screenIndex >= screens.size())
        QSKIP("needs a second screen");
    const QRect screen = screens.at(screenIndex)->geometry();
    TSetupSupporter *supporter = createSupporter();
    // Clears the override so the supporter measures the screen the main window is on.
    ScreenSizeSeam::setSize({}); // the screen the window opens on
    // The 40-pixel offset puts the main window inside the chosen screen rather than on its edge.
    m_main->move(screen.topLeft() + QPoint(40, 40));
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    supporter->SetupWindows();

    // Uses the supporter's own scale function, with nearest rounding, for the expected size.
    const double s = TSetupSupporter::ScreenScale(screen.size());
    QCOMPARE(supporter->HelpForm()->size(), QSize(int(std::nearbyint(305 * s)),
                                                 int(std::nearbyint(138 * s))));
}

// Tech: centred in the fitted window (321 wide). Installed cards: placed from
// the bare window's 320 before the fit and left there.
void tst_SupportWindows::closeButtonsKeepTheirComputedPlaces()
{
    TSetupSupporter *supporter = createSupporter();
    supporter->setOnGetCardString([](QObject *, int) { return QStringLiteral("card"); });
    supporter->SetupWindows();
    TTechForm *tech = supporter->TechForm();
    QCOMPARE(tech->size(), QSize(321, 138));
    // Centred in 321: (321 - 73) / 2 = 124.
    QCOMPARE(tech->CloseButton->geometry(), QRect(124, 105, 73, 25));
    // With 8-pixel margins, 8 + 305 + 8 = 321 wide, and the memo ends at 97, 8 above the button.
    QCOMPARE(tech->TechMemo->geometry(), QRect(8, 8, 305, 89));
    TPCIForm *pci = supporter->PCIForm();
    QCOMPARE(pci->size(), QSize(321, 138));
    // Centred in 320 before the fit: (320 - 73) / 2 = 123.5 gives 123, and the button is not moved
    // after the fit.
    QCOMPARE(pci->CloseButton->geometry(), QRect(123, 105, 73, 25));
    // Both buttons are cancel buttons, so Escape triggers them.
    QVERIFY(tech->CloseButton->isCancel());
    QVERIFY(pci->CloseButton->isCancel());
    QCOMPARE(tech->CloseButton->text(), QStringLiteral("Close"));
    QCOMPARE(anchors(tech->TechMemo), akLeft | akTop | akRight | akBottom);
    QCOMPARE(anchors(pci->CloseButton), TAnchors(akBottom));
}

void tst_SupportWindows::closeButtonsAndCloseBoxesOnlyHide()
{
    TSetupSupporter *supporter = createSupporter();
    supporter->SetupWindows();
    TTechForm *tech = supporter->TechForm();
    tech->show();
    QTest::mouseClick(tech->CloseButton, Qt::LeftButton);
    QVERIFY(tech->isHidden());
    tech->show();
    // close() reports the close as accepted, yet the window is only hidden.
    QVERIFY(tech->close());
    QVERIFY(tech->isHidden());
    QPointer<THelpForm> help = supporter->HelpForm();
    help->show();
    QVERIFY(help->close());
    // The QPointer is still set, so closing did not delete the instructions window.
    QVERIFY(help);
    QVERIFY(help->isHidden());
    // The supporter still hands out the same window, so later shows reuse it.
    QCOMPARE(supporter->TechForm(), tech);
}

// Each window's button is first in its tab order: opening the window puts
// the focus on it, before the text above it.
void tst_SupportWindows::buttonsComeFirstInTabOrder()
{
    TSetupSupporter *supporter = createSupporter();
    supporter->setOnGetCardString([](QObject *, int) { return QStringLiteral("card"); });
    supporter->SetupWindows();
    const QList<QPair<QWidget *, QWidget *>> windows = {
        {supporter->HelpForm(), supporter->HelpForm()->StartButton},
        {supporter->TechForm(), supporter->TechForm()->CloseButton},
        {supporter->PCIForm(), supporter->PCIForm()->CloseButton},
    };
    for (const auto &[window, button] : windows) {
        // Hidden first, so the show under test moves focus afresh.
        window->hide();
        window->show();
        // Focus goes only to an active window, so the test waits for activation.
        QVERIFY(QTest::qWaitForWindowActive(window));
        // QTRY allows the focus to arrive a few events after activation.
        QTRY_COMPARE(window->focusWidget(), button);
        window->hide();
    }
}

void tst_SupportWindows::instructionsOpenCentredOverTheMainWindow()
{
    TSetupSupporter *supporter = createSupporter();
    supporter->SetupWindows();
    // Geometry is set after SetupWindows, so the centring must be worked out when the window is
    // shown.
    m_main->setGeometry(140, 90, 900, 700);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    THelpForm *help = supporter->HelpForm();
    // Frame for frame: under a window manager both frames are known only a
    // moment after mapping.
    auto centred = [&] {
        const QPoint offset = help->frameGeometry().center() - m_main->frameGeometry().center();
        // One pixel of slack covers rounding when a frame size is odd.
        return qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1;
    };
    help->show();
    QTRY_VERIFY(centred());

    // Shown again after the main window moved, it follows it.
    help->hide();
    m_main->move(300, 200);
    // Waits until the window manager has applied the move before showing the instructions again.
    QTRY_COMPARE(m_main->frameGeometry().topLeft(), QPoint(300, 200));
    help->show();
    QTRY_VERIFY(centred());
}

// Creates the QApplication and runs every private slot. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(tst_SupportWindows)
#include "tst_supportwindows.moc"
