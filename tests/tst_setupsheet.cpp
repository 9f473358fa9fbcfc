/*
 * Qt Test suite for the printable setup sheet built from the main form. It covers the File menu
 * entries, the options, values and pin labels that TGuideSheet::Build reads from the jumper
 * drawings, the PDF written to disk, the paper size chosen from the locale, and the file and print
 * dialogs. Each test gets a fresh TMainForm from init, registered as the application's main form,
 * with every message box captured into messages and answered without being shown. cleanup deletes
 * the form and waits until no top-level window remains, so one test's windows cannot reach the
 * next. PDFs are inspected with poppler's command-line tools, and modal dialogs are driven through
 * ModalAnswer callbacks that run while each dialog is open.
 */
#include <QApplication>
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolBar>
#include <QPrinter>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "EventLoopWait.h"
#include "FileSizeLimit.h"
#include "JumperPictures.h"
#include "ModalWait.h"
#include "PaperLocale.h"
#include "TApplication.h"
#include "TBoardHighlight.h"
#include "TComboBox.h"
#include "TGuideSheet.h"
#include "TMainForm.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TSetupSupporter.h"
#include "TSheetPrinting.h"
#include "TSheetTarget.h"
#include "TThreeJumper.h"
#include "TTwoJumper.h"

namespace {

// Runs one of poppler's tools; fails the test when it is missing.
QByteArray poppler(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // The tool gets ten seconds to start. When it cannot start, the warning names the package to
    // install and an empty array comes back, so the caller's checks on the output fail.
    if (!process.waitForStarted(10000)) {
        qWarning("%s could not be started (package poppler-utils)", qPrintable(tool));
        return {};
    }
    // The exit status is not checked. Whatever the tool wrote to standard output within the minute
    // is returned, and standard error is not read.
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

// Decodes the tool's output as UTF-8, turns each run of whitespace (line breaks included) into one
// space and trims the ends. This lets phrases be searched for whatever line breaks pdftotext put
// in them.
QString simplified(const QByteArray &text)
{
    return QString::fromUtf8(text).simplified();
}

// How the guide's user changes an option: through the combo box, as the
// popup's drop-down does, or by clicking the drawing.
void chooseItem(TMainForm *form, const QString &option, int item)
{
    // Setting the index alone does not run the form's reaction, so each branch also calls the
    // change handler with the box as sender, as a pick from the drop-down would. An option name
    // that matches no branch changes nothing.
    if (option == QLatin1String("clock")) {
        form->ClockBox->setItemIndex(item);
        form->ClockBoxChange(form->ClockBox);
    } else if (option == QLatin1String("protocol")) {
        form->ProtocolBox->setItemIndex(item);
        form->ProtocolBoxChange(form->ProtocolBox);
    } else if (option == QLatin1String("termout")) {
        form->TermoutBox->setItemIndex(item);
        form->TermoutBoxChange(form->TermoutBox);
    } else if (option == QLatin1String("termin")) {
        form->TerminateInBox->setItemIndex(item);
        form->TerminateInBoxChange(form->TerminateInBox);
    }
}

// The control's own paint of a jumper in a given state, at JumperFactor
// times its size, with the same palette as the form's jumper.
QImage ownDrawing(const TJumperBase *original, const std::function<void(TJumperBase *)> &state)
{
    // A new control of the original's kind (three pins or two) is drawn, so the form's own control
    // keeps its state. The callback then puts the new control into the state to be drawn.
    std::unique_ptr<TJumperBase> jumper;
    if (qobject_cast<const TThreeJumper *>(original))
        jumper = std::make_unique<TThreeJumper>();
    else
        jumper = std::make_unique<TTwoJumper>();
    jumper->setPalette(original->palette());
    jumper->setOrientation(original->Orientation());
    // The grab must have exactly as many pixels as the cell cut from the page rendered at
    // JumperPixelsPerInch. printedDrawingIsTheControlsOwn compares the two sizes before comparing
    // pixels.
    jumper->resize(original->size() * TSetupSheet::JumperFactor);
    state(jumper.get());
    // Converting to RGB32 drops alpha, so pixel() returns comparable values for this grab and for
    // the rendered page, which is converted the same way.
    return jumper->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Share of pixels of two equal-sized pictures that differ visibly.
double differingShare(const QImage &a, const QImage &b)
{
    // Pictures of different sizes, or a null picture, count as wholly different (1.0), which keeps
    // pixel() from reading outside the smaller one.
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // A pixel counts as differing only when some channel differs by more than 48 of 255.
            // Small antialiasing and colour-rounding differences between two renderings therefore
            // do not count.
            if (std::abs(qRed(p) - qRed(q)) > 48 || std::abs(qGreen(p) - qGreen(q)) > 48
                || std::abs(qBlue(p) - qBlue(q)) > 48)
                ++differing;
        }
    }
    // The product is taken in 64 bits. Example: a 100 by 40 picture with 30 differing pixels gives
    // 30 / 4000 = 0.0075, below the 0.01 the print test accepts.
    return double(differing) / (qint64(a.width()) * a.height());
}

} // namespace

// Each private slot is a test that QTest runs between init and cleanup. A slot that has a _data
// twin runs once for each row the twin adds, reading that row's values with QFETCH.
class tst_SetupSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void fileMenuEntriesHaveDistinctAccelerators();
    void installedCardsEntryStillGoesFirst();
    void optionsFollowTheSettingsMenu();
    void valuesComeFromTheDrawings_data();
    void valuesComeFromTheDrawings();
    void drawingsCarryThePopupsLabels_data();
    void drawingsCarryThePopupsLabels();
    void clockLabelsStandWhereItsWindowDrawsThem();
    void pdfListsTheChosenValuesOnOnePage_data();
    void pdfListsTheChosenValuesOnOnePage();
    void printedDrawingIsTheControlsOwn_data();
    void printedDrawingIsTheControlsOwn();
    void failedWriteLeavesNoFile_data();
    void failedWriteLeavesNoFile();
    void paperFollowsTheLocale_data();
    void paperFollowsTheLocale();
    void paperFollowsThePaperCategory_data();
    void paperFollowsThePaperCategory();
    void fileDialogStartsInDocumentsWithTheSheetsName_data();
    void fileDialogStartsInDocumentsWithTheSheetsName();
    void fileDialogRefusesSpecialFilesBeforeAskingToReplace_data();
    void fileDialogRefusesSpecialFilesBeforeAskingToReplace();
    void sheetTargetSaysWhatIsThere_data();
    void sheetTargetSaysWhatIsThere();
    void fileDialogKeepsFilesOfOtherKinds_data();
    void fileDialogKeepsFilesOfOtherKinds();
    void printOpensPreviewThenPrintDialogAndEscCloses();

private:
    // Writes the sheet through TSheetPrinting::SavePdf into the shared temporary folder. It
    // returns the path, or an empty string when the save failed, in which case the reason is in
    // messages.
    QString exportPdf(const QString &name);

    // Created in init and deleted in cleanup; it is null between tests.
    TMainForm *form = nullptr;
    // Shared by every test for PDFs and rendered pages, so names such as sheet.pdf and page.png
    // are overwritten from one row to the next.
    QTemporaryDir dir;
    // The text of each message box the code raised during the current test, in order. It is filled
    // by the hook set in init, or by a test's own hook.
    QStringList messages;
};

void tst_SetupSheet::init()
{
    // Any top-level widget still present here was left by an earlier test, and would be there when
    // this test waits for its own windows and dialogs.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    QVERIFY(dir.isValid());
    form = new TMainForm;
    Application()->setMainForm(form);
    messages.clear();
    // Each message box the code under test raises is recorded instead of shown and answered as
    // IDOK. Tests run unattended and can check the exact wording.
    Application()->setMessageBoxHook([this](const QString &text, const QString &, unsigned) {
        messages << text;
        return int(IDOK);
    });
    // Fixes the default locale regardless of the machine. The print test compares against
    // DefaultLayout(QLocale()), which therefore sees Germany.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Germany));
}

void tst_SetupSheet::cleanup()
{
    // The form goes first. The idle handler and the hook are then cleared, so nothing calls into a
    // deleted form or into a lambda that captured this test object.
    delete form;
    form = nullptr;
    Application()->setOnIdle({});
    Application()->setMessageBoxHook({});
    // QTRY_VERIFY keeps processing events while it waits, since windows and dialogs scheduled for
    // deletion only go away in the event loop.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

QString tst_SetupSheet::exportPdf(const QString &name)
{
    const QString path = dir.filePath(name);
    if (!TSheetPrinting::SavePdf(form, path))
        return {};
    return path;
}

void tst_SetupSheet::fileMenuEntriesHaveDistinctAccelerators()
{
    // The letters that choose the entries from the open menu, and the
    // window-wide key of the print entry.
    QStringList letters;
    // In each caption, the letter after the first ampersand is its accelerator. Separators ("-")
    // and captions without an ampersand add nothing to the list.
    for (TMenuItem *item : form->File1->items()) {
        const QString caption = item->caption();
        const qsizetype amp = caption.indexOf(QLatin1Char('&'));
        if (amp >= 0 && amp + 1 < caption.size())
            letters << caption.mid(amp + 1, 1).toLower();
    }
    // One letter for each of the five entries with an accelerator, and all of them different:
    // Open, Save, Print, P&DF export and Exit.
    QCOMPARE(letters, (QStringList{"o", "s", "p", "d", "e"}));
    // The key sequence the action answers to and the text the menu shows beside its caption must
    // both read Ctrl+P.
    QCOMPARE(form->PrintSetupSheet1->shortcut().toString(QKeySequence::PortableText),
             QStringLiteral("Ctrl+P"));
    QCOMPARE(form->PrintSetupSheet1->shortCutText(), QStringLiteral("Ctrl+P"));
}

void tst_SetupSheet::installedCardsEntryStillGoesFirst()
{
    // With a card list the support set-up puts its entry at the top of the
    // File menu, above the sheet entries.
    form->SetSup->setOnGetCardString([](QObject *, int) { return QStringLiteral("card"); });
    form->SetSup->SetupWindows();
    QStringList captions;
    for (TMenuItem *item : form->File1->items())
        captions << item->caption();
    // The full captions in order, separators included. The card entry comes first, then the two
    // settings entries, the two sheet entries, and Exit.
    QCOMPARE(captions, (QStringList{"Display TWINPORT-2 Cards Installed", "&Open Settings...",
                                    "&Save Settings As...", "-", "&Print Setup Sheet...",
                                    "Export Setup Sheet as P&DF...", "-", "&Exit"}));
}

void tst_SetupSheet::optionsFollowTheSettingsMenu()
{
    const QStringList expected{"Communication Protocol", "Output Termination",
                               "Input Termination", "Clock Rate"};
    // Before the first paint there is no menu: the circles' order.
    TSetupSheet sheet = TGuideSheet::Build(*form);
    QStringList titles;
    for (const TSetupSheet::Option &option : sheet.Options)
        titles << option.Title;
    QCOMPARE(titles, expected);

    // Once painted, a circle brought to the front changes the child order
    // but not the menu's, which the sheet follows.
    form->show();
    TMenuItem *settings = nullptr;
    // Keeps the event loop running until the top menu holds a Settings entry with four items. That
    // only happens once the form has been painted.
    QVERIFY(runLoopUntil([&] {
        for (TMenuItem *top : form->MainMenu1->items())
            if (top->caption() == QLatin1String("&Settings") && top->count() == 4)
                settings = top;
        return settings != nullptr;
    }));
    // Raising one circle and lowering another reorders the form's children. The titles and the
    // numbers 1 to 4 must still follow the menu.
    form->ProtocolHighlight3->raise();
    form->ClockHighlight->lower();
    sheet = TGuideSheet::Build(*form);
    titles.clear();
    QList<int> numbers;
    for (const TSetupSheet::Option &option : sheet.Options) {
        titles << option.Title;
        numbers << option.Number;
    }
    QCOMPARE(titles, expected);
    QCOMPARE(numbers, (QList<int>{1, 2, 3, 4}));

    // Nine circles, linked ones sharing their option's number.
    QCOMPARE(sheet.Marks.size(), 9);
    QMap<int, int> perNumber;
    for (const TSetupSheet::Mark &mark : sheet.Marks)
        ++perNumber[mark.Number];
    // Four circles for the protocol, two for each termination and one for the clock: 4 + 2 + 2 + 1
    // = 9.
    QCOMPARE(perNumber, (QMap<int, int>{{1, 4}, {2, 2}, {3, 2}, {4, 1}}));
    // Finds a circle's number by matching its geometry exactly against each mark's bounds, which
    // are therefore in the form's coordinates. 0 means no mark matched.
    const auto markAt = [&](const TBoardHighlight *circle) {
        for (const TSetupSheet::Mark &mark : sheet.Marks)
            if (mark.Bounds == circle->geometry())
                return mark.Number;
        return 0;
    };
    QCOMPARE(markAt(form->ProtocolHighlight2), 1);
    QCOMPARE(markAt(form->TermoutHighlight0), 2);
    QCOMPARE(markAt(form->TerminHighlight1), 3);
    QCOMPARE(markAt(form->ClockHighlight), 4);
}

void tst_SetupSheet::valuesComeFromTheDrawings_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("item"); // what the drop-down then reads
    // A click on the drawing changes it without the combo box ever having
    // been filled. Two clicks take the clock cap off its pins: the drop-down
    // still reads X1, but the sheet must say what the drawing shows.
    QTest::newRow("clock untouched") << "clock" << 0 << "X1" << "";
    QTest::newRow("clock one click") << "clock" << 1 << "X4" << "X4";
    QTest::newRow("clock open") << "clock" << 2 << "No cap fitted" << "X1";
    QTest::newRow("protocol untouched") << "protocol" << 0 << "RS-485" << "";
    QTest::newRow("protocol RS-422 clicked") << "protocol" << 1 << "RS-422" << "RS-422";
    QTest::newRow("output termination clicked") << "termout" << 1 << "Termination off"
                                                << "Termination off";
    QTest::newRow("input termination clicked twice") << "termin" << 2 << "Termination on"
                                                     << "Termination on";
}

void tst_SetupSheet::valuesComeFromTheDrawings()
{
    QFETCH(QString, option);
    QFETCH(int, clicks);
    QFETCH(QString, value);
    QFETCH(QString, item);
    // Picks the drawing and the combo box of the row's option. Any option other than clock,
    // protocol or termout is taken as input termination.
    TJumperBase *jumper = option == "clock"      ? static_cast<TJumperBase *>(form->ClockJumper)
                          : option == "protocol" ? form->_422Jumper
                          : option == "termout"  ? form->TermoutJumper
                                                 : form->TerminateInJumper;
    TComboBox *box = option == "clock"      ? form->ClockBox
                     : option == "protocol" ? form->ProtocolBox
                     : option == "termout"  ? form->TermoutBox
                                            : form->TerminateInBox;
    // Clicks go to the drawing itself, the user's other way of changing an option besides the
    // combo box.
    for (int i = 0; i < clicks; ++i)
        QTest::mouseClick(jumper, Qt::LeftButton);
    const TSetupSheet sheet = TGuideSheet::Build(*form);
    QString shown;
    // The value comes from the option whose Jumpers list holds this drawing. If no option holds
    // it, shown stays empty and the comparison fails.
    for (const TSetupSheet::Option &row : sheet.Options)
        if (row.Jumpers.contains(jumper))
            shown = row.Value;
    QCOMPARE(shown, value);
    // The box is checked as well, showing that the sheet's value can differ from what the
    // drop-down reads, as in the clock's open row.
    QCOMPARE(box->Items().value(box->ItemIndex()), item);
}

void tst_SetupSheet::drawingsCarryThePopupsLabels_data()
{
    QTest::addColumn<QString>("jumper");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("sides"); // where each lies: above, left, right of the drawing
    // The clock's pins are named one by one, as over the popup's drawing;
    // each label goes with the drawing it stands nearest to.
    QTest::newRow("clock") << "ClockJumper" << QStringList{"X1", "X4", "COM"}
                           << "above above right";
    QTest::newRow("RS-422") << "_422Jumper" << QStringList{"RS422"} << "right";
    QTest::newRow("RS-485") << "_485Jumper" << QStringList{"RS485-A"} << "left";
    QTest::newRow("output termination") << "TermoutJumper" << QStringList{"LDO"} << "above";
    QTest::newRow("input termination") << "TerminateInJumper" << QStringList{"LDI"} << "above";
}

void tst_SetupSheet::drawingsCarryThePopupsLabels()
{
    QFETCH(QString, jumper);
    QFETCH(QStringList, labels);
    QFETCH(QString, sides);
    // The row names the drawing by its object name. QVERIFY stops the row if no such child exists.
    const TJumperBase *control = form->findChild<TJumperBase *>(jumper);
    QVERIFY(control);
    const TSetupSheet sheet = TGuideSheet::Build(*form);
    QStringList texts, where;
    for (const TSetupSheet::Option &option : sheet.Options) {
        // Labels runs in parallel with Jumpers: the labels at position j belong to the option's
        // j-th drawing, and value(j) gives an empty list when there are none.
        const qsizetype j = option.Jumpers.indexOf(control);
        if (j < 0)
            continue;
        // Label bounds are measured in the drawing's own coordinates, so the drawing is taken as a
        // rectangle at the origin with the control's size.
        const QRect drawing(QPoint(0, 0), control->size());
        for (const TSetupSheet::PinLabel &label : option.Labels.value(j)) {
            texts << label.Text;
            where << (label.Bounds.bottom() < drawing.top()    ? "above"
                      : label.Bounds.right() < drawing.left()  ? "left"
                      : label.Bounds.left() > drawing.right()  ? "right"
                                                               : "over");
        }
    }
    QCOMPARE(texts, labels);
    QCOMPARE(where.join(' '), sides);
}

// The pin each clock label stands nearest to, as the window draws them and
// the sheet prints them: X1 over the first pin, X4 over the third and COM
// beside the third; none by the middle pin.
void tst_SetupSheet::clockLabelsStandWhereItsWindowDrawsThem()
{
    auto *clock = form->findChild<TThreeJumper *>(QStringLiteral("ClockJumper"));
    QVERIFY(clock);
    // The pins' centres, from the drawing's own pin pixels across its middle.
    const QImage image = picture(clock);
    const QRgb pin = TColorToQColor(clock->PinColor()).rgb();
    QList<int> pins;
    // Scans the middle row from left to right. Each run of pin-coloured pixels is one pin, and its
    // centre is the run's midpoint. Example: a run from x = 10 to x = 17 gives centre 13, and the
    // scan goes on after 17.
    for (int x = 0, y = image.height() / 2; x < image.width(); ++x) {
        if (image.pixel(x, y) != pin)
            continue;
        int end = x;
        while (end + 1 < image.width() && image.pixel(end + 1, y) == pin)
            ++end;
        pins << (x + end) / 2;
        x = end;
    }
    // Exactly three runs must be found, one for each of the clock's pins; otherwise the
    // nearest-pin numbers below would mean nothing.
    QCOMPARE(pins.size(), 3);
    QStringList nearest;
    for (const TSetupSheet::Option &option : TGuideSheet::Build(*form).Options) {
        const qsizetype j = option.Jumpers.indexOf(clock);
        for (const TSetupSheet::PinLabel &label : option.Labels.value(j)) {
            const int centre = label.Bounds.center().x();
            // Only the label's horizontal centre is used. The nearest pin has the smallest
            // distance to it, and min_element keeps the leftmost pin on a tie.
            const auto closest =
                std::min_element(pins.begin(), pins.end(), [centre](int a, int b) {
                    return std::abs(a - centre) < std::abs(b - centre);
                });
            nearest << QStringLiteral("%1 by pin %2")
                           .arg(label.Text)
                           .arg(closest - pins.begin() + 1);
        }
    }
    QCOMPARE(nearest, (QStringList{"X1 by pin 1", "X4 by pin 3", "COM by pin 3"}));
}

void tst_SetupSheet::pdfListsTheChosenValuesOnOnePage_data()
{
    // The LC_PAPER value for the row. The export picks its paper from it when no printer layout is
    // given.
    QTest::addColumn<QByteArray>("paperCategory"); // LC_PAPER
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("firstItem");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("secondItem");
    QTest::addColumn<QStringList>("values"); // in the table's order
    QTest::addColumn<QPageLayout>("layout"); // the printer's; invalid: the locale's
    // Item 1 is each option's second value. Here the clock goes from X1 to X4 and input
    // termination from on to off, while the protocol and output termination keep RS-485 and on.
    // Hence the values RS-485, on, off, X4 in the table's order.
    QTest::newRow("A4: clock and input termination")
        << QByteArray("de_DE.UTF-8") << "A4" << "clock" << 1 << "termin" << 1
        << QStringList{"RS-485", "Termination on", "Termination off", "X4"} << QPageLayout();
    QTest::newRow("Letter: protocol and output termination")
        << QByteArray("en_US.UTF-8") << "letter" << "protocol" << 1 << "termout" << 1
        << QStringList{"RS-422", "Termination off", "Termination on", "X1"} << QPageLayout();
    // Too small for the sheet at full size: it is scaled down to one page.
    QTest::newRow("A5 paper: protocol and clock")
        << QByteArray("de_DE.UTF-8") << "A5" << "protocol" << 1 << "clock" << 1
        << QStringList{"RS-422", "Termination on", "Termination on", "X4"}
        << QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                       QPageLayout::Point);
}

void tst_SetupSheet::pdfListsTheChosenValuesOnOnePage()
{
    QFETCH(QByteArray, paperCategory);
    QFETCH(QString, paper);
    QFETCH(QString, first);
    QFETCH(int, firstItem);
    QFETCH(QString, second);
    QFETCH(int, secondItem);
    QFETCH(QStringList, values);
    QFETCH(QPageLayout, layout);
    // LC_ALL is cleared because it would override LC_PAPER. The variables are left as set here
    // when the test ends.
    qunsetenv("LC_ALL");
    qputenv("LC_PAPER", paperCategory);
    chooseItem(form, first, firstItem);
    chooseItem(form, second, secondItem);
    QString pdf;
    // A valid layout plays the printer's page. The sheet is then built and saved with that layout
    // directly, and a failure reports its reason in error.
    if (layout.isValid()) {
        QString error;
        pdf = dir.filePath(QStringLiteral("printer.pdf"));
        QVERIFY2(TGuideSheet::Build(*form).SavePdf(pdf, layout, error), qPrintable(error));
    } else {
        pdf = exportPdf(QStringLiteral("sheet.pdf"));
    }
    // When no file came out, the captured messages explain why.
    QVERIFY2(!pdf.isEmpty(), qPrintable(messages.join('\n')));

    const QString info = QString::fromUtf8(poppler("pdfinfo", {pdf}));
    // pdfinfo must report exactly one page, even on A5, where the sheet only fits when scaled
    // down.
    QVERIFY2(info.contains(QRegularExpression("^Pages:\\s+1$",
                                              QRegularExpression::MultilineOption)),
             qPrintable(info));
    // The page-size line names the paper in parentheses. It is matched regardless of case, so the
    // row's "letter" matches "Letter".
    QVERIFY2(info.contains(QRegularExpression("^Page size:.*\\(" + paper + "\\)",
                                              QRegularExpression::MultilineOption
                                                  | QRegularExpression::CaseInsensitiveOption)),
             qPrintable(info));

    // The page's text in drawing order: each option's number, title and
    // chosen value in turn, in the Settings menu's order.
    const QString text = simplified(poppler("pdftotext", {"-raw", pdf, "-"}));
    QVERIFY(text.startsWith(QStringLiteral("TWINPORT-2 Series Settings Program")));
    const QStringList titles{"Communication Protocol", "Output Termination",
                             "Input Termination", "Clock Rate"};
    // Each row must be found after the end of the one before it, which also proves the order.
    // Example: the first row of data reads "1 Communication Protocol RS-485", and the search for
    // row 2 starts just past it.
    qsizetype from = 0;
    for (int i = 0; i < titles.size(); ++i) {
        const QString row = QStringLiteral("%1 %2 %3").arg(i + 1).arg(titles.at(i), values.at(i));
        const qsizetype at = text.indexOf(row, from);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("\"%1\" not in order in: %2").arg(row, text)));
        from = at + row.size();
    }
    // The labels of the popups' drawings, the clock's three pins each on
    // its own.
    for (const char *label : {" RS422 ", " RS485-A ", " LDO ", " LDI ", " X1 ", " X4 ", " COM "})
        QVERIFY2(text.contains(QLatin1String(label)), label);
    QVERIFY(text.contains(QStringLiteral("The photograph shows the card as shipped; its jumpers "
                                         "may differ from the settings below.")));
    QVERIFY(text.contains(QStringLiteral("Set these jumpers to select input port termination.")));
    // The sheet must also carry the text the support object gives for how to call.
    QVERIFY(text.contains(form->SetSup->CallHow()));
    QVERIFY(text.contains(QStringLiteral("NORVEL")));

    // The fonts travel with the file: pdffonts' "emb" column, fifth from
    // the end of each font's line, says yes for every one.
    const QStringList fonts = QString::fromUtf8(poppler("pdffonts", {pdf}))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                  .mid(2);
    // At least one font must be listed, so the loop below cannot pass on an empty list.
    QVERIFY(!fonts.isEmpty());
    for (const QString &font : fonts) {
        const QStringList fields = font.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY2(fields.size() > 5 && fields.at(fields.size() - 5) == QLatin1String("yes"),
                 qPrintable(font));
    }
}

void tst_SetupSheet::printedDrawingIsTheControlsOwn_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("jumper");
    // The option changed to its second item, with a second option changed
    // alongside.
    QTest::newRow("clock at X4, three pins") << "clock" << "ClockJumper";
    QTest::newRow("RS-422 fitted, lying") << "protocol" << "_422Jumper";
    QTest::newRow("RS-485 open, standing") << "protocol" << "_485Jumper";
    QTest::newRow("output termination open, standing") << "termout" << "TermoutJumper";
}

void tst_SetupSheet::printedDrawingIsTheControlsOwn()
{
    QFETCH(QString, option);
    QFETCH(QString, jumper);
    // Input termination is changed in every row as well, alongside the option under test.
    chooseItem(form, option, 1);
    chooseItem(form, "termin", 1);
    const TJumperBase *changed = form->findChild<TJumperBase *>(jumper);
    QVERIFY(changed);
    const QString pdf = exportPdf(QStringLiteral("drawing.pdf"));
    QVERIFY2(!pdf.isEmpty(), qPrintable(messages.join('\n')));

    // One rendered pixel per pixel of the drawing at four times its size.
    const int dpi = TSetupSheet::JumperPixelsPerInch;
    // With -singlefile, pdftoppm writes page.png to the given prefix, with no page number added.
    poppler("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile", pdf,
                         dir.filePath("page")});
    const QImage page(dir.filePath("page.png"));
    QVERIFY(!page.isNull());

    const TSetupSheet sheet = TGuideSheet::Build(*form);
    QRectF points;
    // The changed drawing's placement on the page, in points, computed for the default layout of
    // the paper locale.
    for (const TSetupSheet::Placement &p :
         sheet.JumperPlacements(TSetupSheet::DefaultLayout(paperLocale())))
        if (p.Jumper == changed)
            points = p.Points;
    QVERIFY(!points.isEmpty());
    // Points become pixels at dpi / 72, as a point is 1/72 inch. Example: at 144 dpi a point is 2
    // pixels, so a cell at 36 points lies at pixel 72.
    const QRectF pixels(points.topLeft() * dpi / 72.0, points.size() * dpi / 72.0);
    const QRect cell(QPoint(qRound(pixels.left()), qRound(pixels.top())),
                     QSize(qRound(pixels.width()), qRound(pixels.height())));
    // Drawn at whole pixels of this rendering.
    QVERIFY(std::abs(pixels.left() - cell.left()) < 0.01);
    QVERIFY(std::abs(pixels.top() - cell.top()) < 0.01);
    const QImage printed = page.copy(cell).convertToFormat(QImage::Format_RGB32);

    // The control's own drawing of the chosen state, and of the other one.
    const auto state = [changed](bool same) {
        return [changed, same](TJumperBase *j) {
            if (auto *three = qobject_cast<TThreeJumper *>(j)) {
                const TJumperState chosen =
                    static_cast<const TThreeJumper *>(changed)->JumperState();
                three->setJumperState(same ? chosen : chosen == jsRight ? jsLeft : jsRight);
            } else {
                const bool closed = static_cast<const TTwoJumper *>(changed)->Closed();
                static_cast<TTwoJumper *>(j)->setClosed(same ? closed : !closed);
            }
        };
    };
    const QImage own = ownDrawing(changed, state(true));
    QCOMPARE(printed.size(), own.size());
    const double same = differingShare(printed, own);
    // Under 1% of the pixels may differ from the drawing of the chosen state, while over 20% must
    // differ from the other state's. The comparison must tell the two states apart, not just
    // accept any similar picture.
    QVERIFY2(same < 0.01, qPrintable(QString::number(same)));
    const double other = differingShare(printed, ownDrawing(changed, state(false)));
    QVERIFY2(other > 0.2, qPrintable(QString::number(other)));
}

void tst_SetupSheet::failedWriteLeavesNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // Each reason is the system's error text that the message must end with.
    QTest::newRow("read-only folder") << "read-only" << "Permission denied";
    QTest::newRow("folder does not exist") << "missing" << "No such file or directory";
    // The stand-in for a full disk below reports its own reason.
    QTest::newRow("disk full while writing") << "full" << "File too large";
}

void tst_SetupSheet::failedWriteLeavesNoFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QDir folder(scratch.path());
    QVERIFY(folder.mkdir("out"));
    // In the missing case the folder "gone" is never made, so no earlier file is written either.
    const QString target = folder.filePath(kind == "missing" ? "gone/sheet.pdf" : "out/sheet.pdf");
    // An earlier sheet under the chosen name survives a failed write whole.
    const QByteArray earlier("an earlier sheet");
    if (kind != "missing") {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(earlier);
    }

    bool saved = true;
    if (kind == "read-only") {
        // The owner keeps read and execute on "out" but loses write, so no new file can be made
        // there.
        QVERIFY(QFile::setPermissions(folder.filePath("out"),
                                      QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther
                                          | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
        // Others may enter the scratch folder as well, so that a user switched to below can still
        // reach "out".
        QFile::setPermissions(scratch.path(), QFile::permissions(scratch.path())
                                                  | QFile::ExeOther | QFile::ReadOther);
        // The superuser writes into read-only folders: save as nobody.
        const bool root = geteuid() == 0;
        if (root)
            QVERIFY(seteuid(65534) == 0);
        saved = TSheetPrinting::SavePdf(form, target);
        if (root)
            QVERIFY(seteuid(0) == 0);
        // Write permission comes back so QTemporaryDir can remove the folder and its file at the
        // end.
        QFile::setPermissions(folder.filePath("out"), QFile::ReadOwner | QFile::WriteOwner
                                                          | QFile::ExeOwner);
    } else if (kind == "full") {
        // The file-size limit stands in for a full disk: writes past it
        // fail as they do when the disk has no room left.
        const FileSizeLimit full(4096);
        // isSet tells whether the limit took effect. The save runs while full is still in scope.
        QVERIFY(full.isSet());
        saved = TSheetPrinting::SavePdf(form, target);
    } else {
        saved = TSheetPrinting::SavePdf(form, target);
    }

    QVERIFY(!saved);
    // Exactly one message: it names the target with native separators, says it could not be saved,
    // and ends with a blank line, the reason and a full stop.
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QDir::toNativeSeparators(target)), qPrintable(messages.first()));
    QVERIFY2(messages.first().contains(QStringLiteral("could not be saved")),
             qPrintable(messages.first()));
    // The reason of the step that failed, as the system gives it.
    QVERIFY2(messages.first().endsWith(QStringLiteral("\n\n") + reason + QLatin1Char('.')),
             qPrintable(messages.first()));
    // Where the folder was missing nothing existed and nothing may appear. Otherwise the earlier
    // bytes must be there unchanged.
    if (kind == "missing") {
        QVERIFY(!QFile::exists(target));
    } else {
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), earlier);
        // No temporary file is left behind beside it.
        QCOMPARE(QDir(folder.filePath("out")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"sheet.pdf"});
    }
}

void tst_SetupSheet::paperFollowsTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::newRow("United States") << QLocale(QLocale::English, QLocale::UnitedStates)
                                   << QPageSize::Letter;
    // French Canada still gets Letter, so the language does not decide it alone.
    QTest::newRow("Canada") << QLocale(QLocale::French, QLocale::Canada) << QPageSize::Letter;
    QTest::newRow("United Kingdom") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                                    << QPageSize::A4;
    QTest::newRow("Germany") << QLocale(QLocale::German, QLocale::Germany) << QPageSize::A4;
    QTest::newRow("Japan") << QLocale(QLocale::Japanese, QLocale::Japan) << QPageSize::A4;
}

void tst_SetupSheet::paperFollowsTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QPageSize::PageSizeId, paper);
    // Only the locale is passed, and the result must be a valid portrait layout of the row's
    // paper.
    const QPageLayout layout = TSetupSheet::DefaultLayout(locale);
    QCOMPARE(layout.pageSize().id(), paper);
    QCOMPARE(layout.orientation(), QPageLayout::Portrait);
    QVERIFY(layout.isValid());
}

void tst_SetupSheet::paperFollowsThePaperCategory_data()
{
    QTest::addColumn<QByteArray>("all");
    QTest::addColumn<QByteArray>("paper");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QPageSize::PageSizeId>("expected");
    // The locales need not be installed: only C.UTF-8 is, where this runs.
    QTest::newRow("LC_PAPER over LANG") << QByteArray() << QByteArray("en_GB.UTF-8")
                                        << QByteArray("en_US.UTF-8") << QPageSize::A4;
    QTest::newRow("LC_PAPER's Letter over LANG")
        << QByteArray() << QByteArray("en_US.UTF-8") << QByteArray("de_DE.UTF-8")
        << QPageSize::Letter;
    QTest::newRow("LC_ALL over both") << QByteArray("en_US.UTF-8") << QByteArray("en_GB.UTF-8")
                                      << QByteArray("en_GB.UTF-8") << QPageSize::Letter;
    QTest::newRow("LANG alone") << QByteArray() << QByteArray() << QByteArray("fr_CA.UTF-8")
                                << QPageSize::Letter;
    // The codeset and the modifier are not part of the country: es_MX with both still gives
    // Letter, and sr_RS with a modifier gives A4.
    QTest::newRow("codeset and modifier") << QByteArray() << QByteArray("es_MX.ISO-8859-1@x")
                                          << QByteArray() << QPageSize::Letter;
    QTest::newRow("modifier alone") << QByteArray() << QByteArray("sr_RS@latin")
                                    << QByteArray("en_US") << QPageSize::A4;
    QTest::newRow("C.UTF-8") << QByteArray() << QByteArray() << QByteArray("C.UTF-8")
                             << QPageSize::A4;
    QTest::newRow("POSIX over LANG") << QByteArray() << QByteArray("POSIX")
                                     << QByteArray("en_US.UTF-8") << QPageSize::A4;
    QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray()
                                 << QPageSize::A4;
}

void tst_SetupSheet::paperFollowsThePaperCategory()
{
    QFETCH(QByteArray, all);
    QFETCH(QByteArray, paper);
    QFETCH(QByteArray, lang);
    QFETCH(QPageSize::PageSizeId, expected);
    // paperLocale takes the three values as arguments, so this test does not touch the
    // environment.
    QCOMPARE(TSetupSheet::DefaultLayout(paperLocale(all, paper, lang)).pageSize().id(),
             expected);
}

void tst_SetupSheet::fileDialogStartsInDocumentsWithTheSheetsName_data()
{
    QTest::addColumn<QString>("home");
    QTest::newRow("documents folder") << "documents";
    QTest::newRow("no documents folder: home") << "home";
    // Qt stands in the root folder for a home it is not told: the dialog
    // would propose a name in "/" or in a folder that is not there.
    QTest::newRow("HOME unset: current folder") << "unset";
    QTest::newRow("HOME empty: current folder") << "empty";
    QTest::newRow("HOME missing: current folder") << "missing";
}

void tst_SetupSheet::fileDialogStartsInDocumentsWithTheSheetsName()
{
    QFETCH(QString, home);
    // The proposed name does not depend on the folder.
    QCOMPARE(TGuideSheet::FileName(*form), QStringLiteral("twinport-2-setup-sheet.pdf"));
    // A home of the test's own, with or without its documents folder, and a
    // current folder of its own.
    QTemporaryDir homeDir;
    QTemporaryDir currentDir;
    QVERIFY(homeDir.isValid() && currentDir.isValid());
    // The originals are kept so the environment and the current folder can be put back after the
    // dialog.
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString oldCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(currentDir.path()));
    if (home == "unset")
        qunsetenv("HOME");
    else if (home == "empty")
        qputenv("HOME", QByteArray());
    else if (home == "missing")
        qputenv("HOME", QFile::encodeName(homeDir.filePath("nonexistent")));
    else
        qputenv("HOME", QFile::encodeName(homeDir.path()));
    // Points the configuration folder into the temporary home, so that finding the documents
    // folder reads none of the machine user's settings.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(homeDir.filePath(".config")));
    if (home == "documents")
        QVERIFY(QDir(homeDir.path()).mkdir(QStringLiteral("Documents")));
    // The documents row expects Documents, the home row the home itself, and every other row the
    // current folder.
    const QString folder = home == "documents" ? homeDir.filePath("Documents")
                           : home == "home"    ? homeDir.path()
                                               : currentDir.path();
    const QString expected = QDir(folder).filePath("twinport-2-setup-sheet.pdf");
    // Taken before the dialog opens; the dialog must agree with it below.
    const QString proposed = TSheetPrinting::DefaultPath(*form);

    // The real dialog opens there, titled after the menu entry.
    QString title;
    QString directory;
    QStringList selected;
    // ModalAnswer calls this with the file dialog once it is shown modally. Reading its state and
    // then rejecting it closes the dialog as a cancel.
    ModalAnswer<QFileDialog> answer([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        directory = dialog->directory().absolutePath();
        selected = dialog->selectedFiles();
        dialog->reject();
    });
    // trigger() returns only after the modal dialog has closed, so the dialog has read the changed
    // environment before it is restored.
    form->ExportSetupSheetasPDF1->trigger();
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    // qputenv with an empty value leaves the variable set but empty, so a variable that was unset
    // before is removed again.
    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    QDir::setCurrent(oldCurrent);

    QVERIFY2(answer.failure().isEmpty(), qPrintable(answer.failure()));
    QCOMPARE(proposed, expected);
    QCOMPARE(title, QStringLiteral("Export Setup Sheet as PDF"));
    QCOMPARE(directory, QDir(folder).absolutePath());
    QCOMPARE(selected, QStringList{expected});
    // Cancelled: nothing written, nothing said.
    QVERIFY(!QFile::exists(expected));
    QVERIFY(messages.isEmpty());
}

void tst_SetupSheet::fileDialogRefusesSpecialFilesBeforeAskingToReplace_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("message");
    // %1 is the path with native separators and %2 the reason, which ends in a full stop.
    const QString sheet = QStringLiteral("The setup sheet could not be saved as \"%1\".\n\n%2.");
    const QString settings = QStringLiteral("The settings could not be saved as \"%1\".\n\n%2.");
    QTest::newRow("pipe") << "pipe" << "Not a regular file" << "ExportSetupSheetasPDF1" << sheet;
    QTest::newRow("link to a pipe") << "link to a pipe" << "Not a regular file"
                                    << "ExportSetupSheetasPDF1" << sheet;
    QTest::newRow("link leading nowhere") << "dangling link" << "Link to a missing file"
                                          << "ExportSetupSheetasPDF1" << sheet;
    // Saved settings go through the same writer, and their dialog refuses
    // the same names.
    QTest::newRow("settings: pipe") << "pipe" << "Not a regular file" << "SaveSettingsAs1"
                                    << settings;
    QTest::newRow("settings: link leading nowhere") << "dangling link" << "Link to a missing file"
                                                    << "SaveSettingsAs1" << settings;
}

// Asking whether to replace a pipe would promise what cannot be done: the
// name is refused at once, and the dialog stays open for another one.
void tst_SetupSheet::fileDialogRefusesSpecialFilesBeforeAskingToReplace()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QFETCH(QString, entry);
    QFETCH(QString, message);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString name = scratch.filePath("sheet.pdf");
    const QByteArray pipe = QFile::encodeName(scratch.filePath("pipe"));
    // For "pipe" the name itself is a FIFO. For "link to a pipe" a FIFO is made beside it and the
    // name links to it. For "dangling link" the name links to the pipe's path, which is never
    // made.
    if (kind == "pipe")
        QVERIFY(::mkfifo(QFile::encodeName(name).constData(), 0644) == 0);
    if (kind == "link to a pipe")
        QVERIFY(::mkfifo(pipe.constData(), 0644) == 0);
    if (kind != "pipe")
        QVERIFY(::symlink(pipe.constData(), QFile::encodeName(name).constData()) == 0);

    bool stayedOpen = false;
    QString question;
    ModalAnswer<QFileDialog> answer([&](QFileDialog *dialog) {
        // A replace question would wait for an answer: say no.
        QTimer::singleShot(0, dialog, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                question = box->text();
                box->reject();
            }
        });
        // Typed into the name field, and Return.
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
        // Read right after Return: the dialog is still visible only if the name was refused.
        stayedOpen = dialog->isVisible();
        dialog->reject();
    });
    auto *menuEntry = form->findChild<QAction *>(entry);
    QVERIFY2(menuEntry, qPrintable(entry));
    // The row picks the menu entry by its object name, the sheet export or Save Settings As.
    menuEntry->trigger();

    QVERIFY2(answer.failure().isEmpty(), qPrintable(answer.failure()));
    QCOMPARE(question, QString());
    // The program's own message, with the path and the reason, is the only one raised.
    QCOMPARE(messages, QStringList{message.arg(QDir::toNativeSeparators(name), reason)});
    QVERIFY(stayedOpen);
    struct stat status {};
    // lstat looks at the link itself rather than its target: the refused name must still be the
    // pipe or the link, untouched.
    QVERIFY(::lstat(QFile::encodeName(name).constData(), &status) == 0);
    QVERIFY(kind == "pipe" ? S_ISFIFO(status.st_mode) : S_ISLNK(status.st_mode));
}

void tst_SetupSheet::sheetTargetSaysWhatIsThere_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind"); // what is there: none, a file's content, or a link
    QTest::addColumn<int>("expected");

    // The three answers Of can give, stored as ints for the table.
    const int free = TSheetTarget::Free, settings = TSheetTarget::SettingsName,
              other = TSheetTarget::NotPdf;
    QTest::newRow("no file yet") << "sheet.pdf" << "none" << free;
    // Going by these rows, a file starting with "%PDF-1.4" is free, an empty file is free, and
    // "%PDF" cut off before the dash is NotPdf.
    QTest::newRow("a PDF") << "sheet.pdf" << "%PDF-1.4\n" << free;
    QTest::newRow("an empty file") << "sheet.pdf" << "" << free;
    QTest::newRow("link to a PDF") << "sheet.pdf" << "link to %PDF-1.4\n" << free;
    // Surely a slip, whether the settings file exists or not.
    QTest::newRow("settings file") << "copy.twinport" << "format = 1\n" << settings;
    QTest::newRow("no settings file yet") << "copy.twinport" << "none" << settings;
    QTest::newRow("settings file's name in capitals") << "COPY.TWINPORT" << "none" << settings;
    QTest::newRow("text named as a PDF") << "notes.pdf" << "my notes\n" << other;
    // A link is judged by what it points to: a link to a PDF is free, and a link to settings
    // content under a PDF name is NotPdf.
    QTest::newRow("link to a settings file") << "sheet.pdf" << "link to format = 1\n" << other;
    QTest::newRow("a PDF's start, cut") << "sheet.pdf" << "%PDF" << other;
    // The writer refuses these itself, saying what they are.
    QTest::newRow("folder") << "out.pdf" << "folder" << free;
}

void tst_SetupSheet::sheetTargetSaysWhatIsThere()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(int, expected);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString path = scratch.filePath(name);
    // "link to " is eight characters long, hence mid(8) below for the target's content.
    const bool link = kind.startsWith("link to ");
    if (link)
        QVERIFY(QFile::link(scratch.filePath("target"), path));
    if (kind == "folder") {
        QVERIFY(QDir(scratch.path()).mkdir(name));
    } else if (kind != "none") {
        const QByteArray content = (link ? kind.mid(8) : kind).toUtf8();
        QFile file(link ? scratch.filePath("target") : path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(content) == content.size());
    }
    // Of is called with the path alone, so all it knows comes from the name and what is on disk
    // there.
    QCOMPARE(int(TSheetTarget::Of(path)), expected);
}

void tst_SetupSheet::fileDialogKeepsFilesOfOtherKinds_data()
{
    QTest::addColumn<QString>("present"); // a file there before, or none
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");      // to the question, when it comes
    QTest::addColumn<QString>("question"); // the program's own, when it comes
    QTest::addColumn<bool>("qtQuestion");  // Qt's "already exists" question
    QTest::addColumn<QString>("written");  // where the sheet went; none when nowhere

    const QString none;
    const QByteArray settings("format = 1\ncard = TWINPORT-2\n");
    const QString notPdf = QStringLiteral("\"notes.pdf\" already exists and is not a PDF.\n"
                                          "Do you want to replace it with the setup sheet?");
    // The PDF's name forgotten, the settings file's typed: the sheet goes
    // beside it, asking nothing.
    QTest::newRow("settings file's name") << "copy.twinport" << settings << "copy.twinport"
                                          << int(IDYES) << none << false << "copy.twinport.pdf";
    QTest::newRow("another ending") << none << QByteArray() << "sheet.txt" << int(IDYES) << none
                                    << false << "sheet.txt.pdf";
    // A ".PDF" ending in capitals counts as a PDF ending, so no second ending is added.
    QTest::newRow("ending in capitals") << none << QByteArray() << "Sheet.PDF" << int(IDYES)
                                        << none << false << "Sheet.PDF";
    QTest::newRow("not a PDF, kept") << "notes.pdf" << QByteArray("my notes\n") << "notes.pdf"
                                     << int(IDNO) << notPdf << false << none;
    QTest::newRow("not a PDF, replaced") << "notes.pdf" << QByteArray("my notes\n")
                                         << "notes.pdf" << int(IDYES) << notPdf << false
                                         << "notes.pdf";
    QTest::newRow("a PDF") << "sheet.pdf" << QByteArray("%PDF-1.4\n") << "sheet.pdf"
                           << int(IDYES) << none << true << "sheet.pdf";
    QTest::newRow("an empty file") << "sheet.pdf" << QByteArray() << "sheet.pdf" << int(IDYES)
                                   << none << true << "sheet.pdf";
}

// A name typed without the PDF's ending, or a file of another kind under a
// PDF's name, replaced that file with the sheet after Qt's question, which
// says only that the file exists.
void tst_SetupSheet::fileDialogKeepsFilesOfOtherKinds()
{
    QFETCH(QString, present);
    QFETCH(QByteArray, content);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(bool, qtQuestion);
    QFETCH(QString, written);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    if (!present.isEmpty()) {
        QFile file(scratch.filePath(present));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(content) == content.size());
    }
    // The row's answer is returned to the program's question, so IDNO keeps the file and the
    // dialog stays open.
    Application()->setMessageBoxHook([&](const QString &text, const QString &, unsigned) {
        messages << text;
        return answer;
    });

    QString asked;
    bool stayedOpen = false;
    ModalAnswer<QFileDialog> dialogAnswer([&](QFileDialog *dialog) {
        QTimer::singleShot(0, dialog, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                asked = box->text();
                // Qt's "already exists" box is answered Yes so the save goes ahead, and asked
                // records that it came.
                box->button(QMessageBox::Yes)->click();
            }
        });
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        edit->setText(scratch.filePath(typed));
        QTest::keyClick(edit, Qt::Key_Return);
        stayedOpen = dialog->isVisible();
        // Rows that wrote nothing leave the dialog open, and it is closed by hand.
        if (stayedOpen)
            dialog->reject();
    });
    form->ExportSetupSheetasPDF1->trigger();
    QVERIFY2(dialogAnswer.failure().isEmpty(), qPrintable(dialogAnswer.failure()));

    QCOMPARE(messages, question.isEmpty() ? QStringList() : QStringList{question});
    QCOMPARE(!asked.isEmpty(), qtQuestion);
    QCOMPARE(stayedOpen, written.isEmpty());
    // The files expected afterwards are the one there before and the one written, without empty
    // names or a repeat when the sheet replaced that same file. Both lists are sorted before
    // comparing.
    QStringList expected{present, written};
    expected.removeAll(QString());
    expected.removeDuplicates();
    expected.sort();
    QStringList files = QDir(scratch.path()).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    QCOMPARE(files, expected);
    if (!written.isEmpty()) {
        QFile sheet(scratch.filePath(written));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        // The written file must begin with the PDF header, so it holds the sheet and not the
        // earlier content.
        QVERIFY(sheet.read(5) == "%PDF-");
    }
    // A file that was not the target keeps its exact bytes.
    if (!present.isEmpty() && present != written) {
        QFile kept(scratch.filePath(present));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
    }
}

void tst_SetupSheet::printOpensPreviewThenPrintDialogAndEscCloses()
{
    form->show();
    // The key press below reaches the print entry's shortcut only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(form));
    QString previewTitle;
    QString printDialogClass;
    QString proposedFile;
    QString docName;
    QMarginsF margins;
    bool previewClosedByEsc = false;
    QString printFailure;
    ModalAnswer<QPrintPreviewDialog> answer([&](QPrintPreviewDialog *preview) {
        previewTitle = preview->windowTitle();
        margins = preview->printer()->pageLayout().margins(QPageLayout::Point);
        docName = preview->printer()->docName();
        // The preview's Print button opens the print dialog.
        QAction *print = nullptr;
        // The preview's print action is found by its text on any of its toolbars; if none matches,
        // the print dialog checks further down fail.
        for (QToolBar *bar : preview->findChildren<QToolBar *>())
            for (QAction *action : bar->actions())
                if (action->text() == QLatin1String("Print"))
                    print = action;
        if (print) {
            // A nested ModalAnswer, because the print dialog opens modally from within the
            // preview's own callback.
            ModalAnswer<QPrintDialog> printAnswer([&](QPrintDialog *dialog) {
                printDialogClass = QString::fromLatin1(dialog->metaObject()->className());
                // Where "Print to File" would write.
                if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("filename")))
                    proposedFile = name->text();
                dialog->reject();
            });
            print->trigger();
            printFailure = printAnswer.failure();
        }
        // Escape goes to the preview's focused child when it has one, as a keyboard user's press
        // would. The preview is rejected by hand only if Escape did not close it.
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && preview->isAncestorOf(focus) ? focus : preview,
                        Qt::Key_Escape);
        previewClosedByEsc = !preview->isVisible();
        if (!previewClosedByEsc)
            preview->reject();
    });
    // Ctrl+P from the main window.
    QTest::keyClick(form, Qt::Key_P, Qt::ControlModifier);
    QVERIFY2(answer.failure().isEmpty(), qPrintable(answer.failure()));
    QVERIFY2(printFailure.isEmpty(), qPrintable(printFailure));
    QCOMPARE(previewTitle, QStringLiteral("Print Setup Sheet"));
    QCOMPARE(printDialogClass, QStringLiteral("QPrintDialog"));
    // Printing to a file proposes the export's name, with the export's
    // margins.
    // Qt's dialog names the file after the document on X11 only; elsewhere
    // it proposes the folder alone.
    QCOMPARE(docName, QStringLiteral("twinport-2-setup-sheet.pdf"));
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QCOMPARE(QFileInfo(proposedFile).fileName(), docName);
    else
        QVERIFY(proposedFile.endsWith(QLatin1Char('/')));
    // The expected margins come from DefaultLayout for the default locale set in init.
    QCOMPARE(margins, TSetupSheet::DefaultLayout(QLocale()).margins(QPageLayout::Point));
    QVERIFY(previewClosedByEsc);
}

// QTEST_MAIN makes the application object and runs every slot. The moc include is needed because
// the Q_OBJECT class lives in this source file.
QTEST_MAIN(tst_SetupSheet)
#include "tst_setupsheet.moc"
