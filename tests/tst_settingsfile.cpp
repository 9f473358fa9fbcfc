#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ModalWait.h"
#include "TApplication.h"
#include "TComboBox.h"
#include "TGuideSheet.h"
#include "TMainForm.h"
#include "TMenuItem.h"
#include "TRadioPanel.h"
#include "TSettingsDocument.h"
#include "TSettingsFile.h"
#include "TSetupSupporter.h"
#include "TThreeJumper.h"
#include "TTwoJumper.h"

// The clicks on each drawing, from the factory settings, that make a state:
// the clock cap X1 / X4 / on no pins, RS-485 / RS-422, each termination on
// or off. Every state the user can give the guide is one of these.
struct Clicks
{
    int clock = 0, protocol = 0, termout = 0, termin = 0;
};
Q_DECLARE_METATYPE(Clicks)

namespace {

// What the guide shows: every drawing and drop-down, and the setup sheet's
// values, in one comparable list.
QStringList shown(const TMainForm &form)
{
    QStringList state;
    state << QString::number(form.ClockJumper->JumperState())
          << QString::number(form._422Jumper->Closed())
          << QString::number(form._485Jumper->Closed())
          << QString::number(form.TermoutJumper->Closed())
          << QString::number(form.TerminateInJumper->Closed());
    for (const TComboBox *box : {form.ClockBox, form.ProtocolBox, form.TermoutBox,
                                 form.TerminateInBox})
        state << box->objectName() + QLatin1Char('=') + box->currentText();
    for (const TSetupSheet::Option &option : TGuideSheet::Build(form).Options)
        state << option.Title + QStringLiteral(": ") + option.Value;
    return state;
}

void click(TJumperBase *jumper, int times)
{
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(jumper, Qt::LeftButton, {}, QPoint(2, 2));
}

void enterPanels(TMainForm &form)
{
    for (TRadioPanel *panel : {form.ClockPanel, form.ProtocolPanel, form.TermoutPanel,
                               form.TerminateInPanel})
        panel->OnEnter()(panel);
}

const QByteArray Factory = "format = 1\n"
                           "card = TWINPORT-2\n"
                           "Communication Protocol = RS-485\n"
                           "Output Termination = Termination on\n"
                           "Input Termination = Termination on\n"
                           "Clock Rate = X1\n";

// The text as another program saves it in UTF-16, with or without the
// byte order mark in front.
QByteArray inUtf16(const QByteArray &text, QStringConverter::Encoding encoding, bool mark)
{
    QStringEncoder encoder(encoding, mark ? QStringEncoder::Flag::WriteBom
                                          : QStringEncoder::Flag::Default);
    return encoder.encode(QString::fromUtf8(text));
}

// Where the file dialog that the menu entry opens starts: its folder and the
// names it proposes. The dialog is then cancelled.
struct DialogStart
{
    QString folder;
    QStringList proposed;
    QString failure; // empty when the dialog came and closed
};

DialogStart dialogStart(QAction *entry)
{
    DialogStart start;
    ModalAnswer<QFileDialog> answer([&](QFileDialog *dialog) {
        start.folder = dialog->directory().absolutePath();
        start.proposed = dialog->selectedFiles();
        dialog->reject();
    });
    entry->trigger();
    start.failure = answer.failure();
    return start;
}

// Types the name into the name field of the file dialog that the menu entry
// opens, and Return; says what went wrong, if anything.
QString chooseInDialog(QAction *entry, const QString &name)
{
    ModalAnswer<QFileDialog> answer([&](QFileDialog *dialog) {
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
            edit->setText(name);
            QTest::keyClick(edit, Qt::Key_Return);
        }
    });
    entry->trigger();
    return answer.failure();
}

} // namespace

class tst_SettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void savedFileReadsAsDocumented();
    void everyStateSurvivesSaveAndOpen_data();
    void everyStateSurvivesSaveAndOpen();
    void openingRunsTheUsersHandlers();
    void harmlessVariationsAreRead_data();
    void harmlessVariationsAreRead();
    void badFileChangesNothingAndSaysWhereOnce_data();
    void badFileChangesNothingAndSaysWhereOnce();
    void hugeFileIsRefusedUnread();
    void specialFileIsRefusedAtOnce_data();
    void specialFileIsRefusedAtOnce();
    void failedSaveSaysWhyAndKeepsTheEarlierFile();
    void fileDialogsStartWhereTheLastFileWent_data();
    void fileDialogsStartWhereTheLastFileWent();
    void aboutNamesProgramVersionLicenceAndMaker();

private:
    QString write(const QString &name, const QByteArray &bytes);
    void expectRefused(const QString &path, const QString &reason, const QStringList &before);

    TMainForm *form = nullptr;
    QTemporaryDir dir;
    QStringList messages;
};

void tst_SettingsFile::init()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    QVERIFY(dir.isValid());
    form = new TMainForm;
    Application()->setMainForm(form);
    messages.clear();
    Application()->setMessageBoxHook([this](const QString &text, const QString &, unsigned) {
        messages << text;
        return int(IDOK);
    });
}

void tst_SettingsFile::cleanup()
{
    delete form;
    form = nullptr;
    Application()->setOnIdle({});
    Application()->setMessageBoxHook({});
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

QString tst_SettingsFile::write(const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// Opening PATH is refused in exactly one message box that names the file and
// says why, and the guide still shows what it showed BEFORE.
void tst_SettingsFile::expectRefused(const QString &path, const QString &reason,
                                     const QStringList &before)
{
    QVERIFY(!TSettingsDocument::OpenAndReport(form, path));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.constFirst(),
             QStringLiteral("The settings file \"%1\" could not be opened.\n\n%2")
                 .arg(QDir::toNativeSeparators(path), reason));
    QCOMPARE(shown(*form), before);
}

void tst_SettingsFile::savedFileReadsAsDocumented()
{
    // RS-422, output termination off, clock cap taken off its pins: the
    // drop-down still says X1, so the file says where the cap is.
    click(form->_422Jumper, 1);
    click(form->TermoutJumper, 1);
    click(form->ClockJumper, 2);
    const QString path = dir.filePath("saved.twinport");
    QString error;
    QVERIFY2(TSettingsDocument::Save(*form, path, error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QByteArray settings;
    for (const QByteArray &line : text.split('\n'))
        if (!line.startsWith('#') && !line.isEmpty())
            settings += line + '\n';
    QCOMPARE(settings, QByteArray("format = 1\n"
                                  "card = TWINPORT-2\n"
                                  "Communication Protocol = RS-422\n"
                                  "Output Termination = Termination off\n"
                                  "Input Termination = Termination on\n"
                                  "Clock Rate = X1\n"
                                  "Clock Rate jumper = No cap fitted\n"));
    QVERIFY(text.startsWith("# "));
}

void tst_SettingsFile::everyStateSurvivesSaveAndOpen_data()
{
    QTest::addColumn<Clicks>("clicks");
    for (int clock = 0; clock < 3; ++clock)
        for (int protocol = 0; protocol < 2; ++protocol)
            for (int termout = 0; termout < 2; ++termout)
                for (int termin = 0; termin < 2; ++termin)
                    QTest::addRow("clock %d protocol %d out %d in %d", clock, protocol, termout,
                                  termin)
                        << Clicks{clock, protocol, termout, termin};
}

void tst_SettingsFile::everyStateSurvivesSaveAndOpen()
{
    QFETCH(Clicks, clicks);
    click(form->ClockJumper, clicks.clock);
    click(form->_485Jumper, clicks.protocol);
    click(form->TermoutJumper, clicks.termout);
    click(form->TerminateInJumper, clicks.termin);
    // Each popup opened once, as the user would have to see the drop-downs.
    enterPanels(*form);
    const QStringList before = shown(*form);
    const QString path = dir.filePath("state.twinport");
    QString error;
    QVERIFY2(TSettingsDocument::Save(*form, path, error), qPrintable(error));

    // Opened in a guide showing the factory settings, with its drop-downs
    // set the other way, so that every option must change.
    delete form;
    form = new TMainForm;
    Application()->setMainForm(form);
    click(form->ClockJumper, clicks.clock == 1 ? 2 : 1);
    click(form->_485Jumper, 1 - clicks.protocol);
    click(form->TermoutJumper, 1 - clicks.termout);
    click(form->TerminateInJumper, 1 - clicks.termin);
    QVERIFY(shown(*form) != before);
    QVERIFY(TSettingsDocument::OpenAndReport(form, path));
    QCOMPARE(messages, QStringList());
    QCOMPARE(shown(*form), before);
}

void tst_SettingsFile::openingRunsTheUsersHandlers()
{
    // Something else listening to a drop-down's change or a jumper's click
    // (the popups, the accessibility layer) hears an opened file as it
    // hears the user.
    QStringList heard;
    const TNotifyEvent boxChange = form->ClockBox->OnChange();
    form->ClockBox->setOnChange([&](QObject *sender) {
        heard << "ClockBox";
        boxChange(sender);
    });
    const TNotifyEvent jumperClick = form->ClockJumper->OnClick();
    form->ClockJumper->setOnClick([&](QObject *sender) {
        heard << "ClockJumper";
        jumperClick(sender);
    });
    const QString path = write("open.twinport", QByteArray(Factory).replace(
        "Clock Rate = X1\n", "Clock Rate = X1\nClock Rate jumper = No cap fitted\n"));
    QVERIFY(TSettingsDocument::OpenAndReport(form, path));
    QCOMPARE(heard, (QStringList{"ClockBox", "ClockJumper", "ClockJumper"}));
    QCOMPARE(form->ClockJumper->JumperState(), jsOpen);
    QCOMPARE(form->ClockBox->currentText(), QStringLiteral("X1"));
}

void tst_SettingsFile::harmlessVariationsAreRead_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("as written") << Factory;
    QTest::newRow("CR LF line ends") << QByteArray(Factory).replace("\n", "\r\n");
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF") + Factory;
    QTest::newRow("comments and blank lines")
        << QByteArray("# saved for the lab\n\n; old style\n") + QByteArray(Factory).replace(
               "card", "\n# the card\ncard");
    QTest::newRow("spaces and tabs") << QByteArray(Factory).replace(" = ", "\t=   ");
    QTest::newRow("options in another order")
        << QByteArray("format = 1\ncard = TWINPORT-2\nClock Rate = X1\n"
                      "Input Termination = Termination on\nOutput Termination = Termination on\n"
                      "Communication Protocol = RS-485\n");
    QTest::newRow("no final line end") << Factory.chopped(1);
    QTest::newRow("drawing a choice draws anyway")
        << Factory + "Clock Rate jumper = X1\n";
}

void tst_SettingsFile::harmlessVariationsAreRead()
{
    QFETCH(QByteArray, text);
    click(form->ClockJumper, 1);
    click(form->_422Jumper, 1);
    const TSettingsFile::Result result =
        TSettingsDocument::Open(*form, write("variant.twinport", text));
    QVERIFY2(result.Ok, qPrintable(result.Error));
    QCOMPARE(form->ClockJumper->JumperState(), jsLeft);
    QVERIFY(form->_485Jumper->Closed());
    QVERIFY(!form->_422Jumper->Closed());
    QCOMPARE(form->ProtocolBox->currentText(), QStringLiteral("RS-485"));
}

void tst_SettingsFile::badFileChangesNothingAndSaysWhereOnce_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected"); // the sentence after the file's name

    QTest::newRow("empty") << QByteArray() << "The file is empty.";
    QTest::newRow("only blank lines") << QByteArray("\n \r\n\t\n") << "The file is empty.";
    QTest::newRow("picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                             << "Line 1: The line is not valid UTF-8 text.";
    QTest::newRow("program") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10)
                             << "Line 1: The line holds control characters; the file is not a "
                                "settings file.";
    QTest::newRow("NUL inside a value")
        << QByteArray(Factory).replace("X1", QByteArray("X\0" "1", 3))
        << "Line 6: The line holds control characters; the file is not a settings file.";
    QTest::newRow("truncated between lines") << Factory.left(Factory.indexOf("Input"))
        << "The file ends after line 4 without setting Input Termination.";
    QTest::newRow("truncated in a line") << Factory.left(Factory.indexOf("Rate") + 2)
        << "Line 6: \"Clock Ra\" is not of the form \"option = value\".";
    QTest::newRow("truncated in a value") << Factory.left(Factory.size() - 2)
        << "Line 6: \"X\" is not a value of Clock Rate (X1, X4).";
    QTest::newRow("no format line") << Factory.mid(Factory.indexOf("card"))
        << "Line 1: A settings file starts with \"format = 1\".";
    QTest::newRow("unknown version") << QByteArray(Factory).replace("format = 1", "format = 2")
        << "Line 1: The file is of format \"2\"; this program reads format 1.";
    QTest::newRow("version given twice") << QByteArray(Factory).replace("card", "format = 1\ncard")
        << "Line 2: The format is given a second time.";
    QTest::newRow("another card") << QByteArray(Factory).replace("TWINPORT-2", "QUADPORT-4")
        << "Line 2: The settings are for the card \"QUADPORT-4\", not for the TWINPORT-2.";
    QTest::newRow("no card") << QByteArray(Factory).replace("card = TWINPORT-2\n", "")
        << "The file does not say which card it is for.";
    QTest::newRow("unknown option") << Factory + "Baud Rate = 9600\n"
        << "Line 7: \"Baud Rate\" is not an option of the TWINPORT-2.";
    QTest::newRow("title with its accelerator") << QByteArray(Factory).replace(
               "Clock Rate", "Clock &Rate")
        << "Line 6: \"Clock &Rate\" is not an option of the TWINPORT-2.";
    QTest::newRow("unknown value") << QByteArray(Factory).replace("= X1", "= X8")
        << "Line 6: \"X8\" is not a value of Clock Rate (X1, X4).";
    QTest::newRow("value in other letters") << QByteArray(Factory).replace("= X1", "= x1")
        << "Line 6: \"x1\" is not a value of Clock Rate (X1, X4).";
    QTest::newRow("unknown drawing") << Factory + "Clock Rate jumper = sideways\n"
        << "Line 7: \"sideways\" is not a drawing of Clock Rate (X1, X4, No cap fitted).";
    QTest::newRow("drawing of another value")
        << QByteArray(Factory).replace("= X1", "= X4") + "Clock Rate jumper = No cap fitted\n"
        << "Line 7: The jumper drawing \"No cap fitted\" does not stand for Clock Rate X4.";
    QTest::newRow("duplicated key") << Factory + "Communication Protocol = RS-422\n"
        << "Line 7: \"Communication Protocol\" is set a second time (first on line 3).";
    QTest::newRow("duplicated drawing")
        << Factory + "Clock Rate jumper = X1\nClock Rate jumper = X1\n"
        << "Line 8: \"Clock Rate jumper\" is set a second time (first on line 7).";
    QTest::newRow("invalid UTF-8") << QByteArray(Factory).replace("RS-485", "RS\xC3\x28" "485")
        << "Line 3: The line is not valid UTF-8 text.";
    // Files of another kind say what they are, not where their first line
    // went wrong.
    const QString utf16 = QStringLiteral("The file is saved as UTF-16; save it as UTF-8.");
    QTest::newRow("UTF-16 with its mark") << inUtf16(Factory, QStringConverter::Utf16LE, true)
                                          << utf16;
    QTest::newRow("UTF-16, big-endian") << inUtf16(Factory, QStringConverter::Utf16BE, true)
                                        << utf16;
    QTest::newRow("UTF-16 without a mark") << inUtf16(Factory, QStringConverter::Utf16LE, false)
                                           << utf16;
    QTest::newRow("PDF") << QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n")
                         << "The file is a PDF, not a settings file.";
    QTest::newRow("overlong line") << Factory + "# " + QByteArray(2000, 'x') + "\n"
        << "Line 7: The line is longer than 1024 bytes.";
}

// Each bad file ends in exactly one message box that names the file and the
// first bad line, and the guide keeps every drawing and drop-down.
void tst_SettingsFile::badFileChangesNothingAndSaysWhereOnce()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    // A state other than the file's, so that a half-applied file would show.
    click(form->ClockJumper, 1);
    click(form->_422Jumper, 1);
    click(form->TerminateInJumper, 1);
    const QStringList before = shown(*form);
    const QString path = write("bad.twinport", text);
    QVERIFY(!path.isEmpty());
    expectRefused(path, expected, before);
}

void tst_SettingsFile::hugeFileIsRefusedUnread()
{
    // Ten megabytes of settings-like lines: refused by its size alone.
    QFile file(dir.filePath("huge.twinport"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(Factory) == Factory.size());
    QVERIFY(file.resize(10 * 1024 * 1024));
    file.close();
    const QStringList before = shown(*form);
    QVERIFY(!TSettingsDocument::OpenAndReport(form, file.fileName()));
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.constFirst().endsWith(
                 "The file is larger than 64 KB, too large for a settings file."),
             qPrintable(messages.constFirst()));
    QCOMPARE(shown(*form), before);

    // Missing files and folders say so the same way.
    messages.clear();
    QVERIFY(!TSettingsDocument::OpenAndReport(form, dir.filePath("missing.twinport")));
    QVERIFY(!TSettingsDocument::OpenAndReport(form, dir.path()));
    QCOMPARE(messages.size(), 2);
    QCOMPARE(shown(*form), before);
}

void tst_SettingsFile::specialFileIsRefusedAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    // Opened as a file, a pipe waited for a writer (the program hung until
    // one came, then applied what it wrote) and a device read as a huge file.
    QTest::newRow("pipe") << "pipe" << "Not a regular file.";
    QTest::newRow("link to a pipe") << "link to a pipe" << "Not a regular file.";
    QTest::newRow("device") << "device" << "Not a regular file.";
    QTest::newRow("folder") << "folder" << "This is a folder, not a settings file.";
    // Shown with a replacement character, such a name named no file: the
    // file chosen was reported missing.
    QTest::newRow("name not in UTF-8") << "name not in UTF-8"
                                       << "The file's name is not valid UTF-8; rename the file "
                                          "to open it.";
}

void tst_SettingsFile::specialFileIsRefusedAtOnce()
{
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QString path = scratch.filePath(kind + ".twinport");
    const QByteArray pipe = QFile::encodeName(scratch.filePath("pipe"));
    if (kind == "pipe" || kind == "link to a pipe")
        QVERIFY(::mkfifo(pipe.constData(), 0644) == 0);
    if (kind == "pipe")
        path = QFile::decodeName(pipe);
    if (kind == "link to a pipe")
        QVERIFY(::symlink(pipe.constData(), QFile::encodeName(path).constData()) == 0);
    if (kind == "device")
        path = QStringLiteral("/dev/zero");
    if (kind == "folder")
        QVERIFY(QDir(scratch.path()).mkdir(kind + ".twinport"));
    if (kind == "name not in UTF-8") {
        const QByteArray raw = QFile::encodeName(scratch.path()) + "/bad\xFFname.twinport";
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        QVERIFY(::write(fd, Factory.constData(), size_t(Factory.size())) == Factory.size());
        ::close(fd);
        path = QFile::decodeName(raw);
    }
    click(form->ClockJumper, 1);
    const QStringList before = shown(*form);
    expectRefused(path, expected, before);
}

void tst_SettingsFile::failedSaveSaysWhyAndKeepsTheEarlierFile()
{
    const QString path = write("earlier.twinport", Factory);
    click(form->ClockJumper, 1);
    // A folder in the way of the temporary file's rename: nothing can be
    // written under a name inside a missing folder.
    QString error;
    QVERIFY(!TSettingsDocument::Save(*form, dir.filePath("missing/x.twinport"), error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!TSettingsDocument::Save(*form, dir.path(), error));
    QVERIFY(!error.isEmpty());
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), Factory);
    // And a good save replaces it whole.
    QVERIFY2(TSettingsDocument::Save(*form, path, error), qPrintable(error));
    earlier.close();
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QVERIFY(earlier.readAll().contains("Clock Rate = X4\n"));
}

void tst_SettingsFile::fileDialogsStartWhereTheLastFileWent_data()
{
    QTest::addColumn<QString>("entry");    // the menu entry whose dialog uses a file
    QTest::addColumn<QString>("name");     // that file's name
    QTest::addColumn<QString>("proposed"); // the name Save As proposes afterwards

    QTest::newRow("saved") << "SaveSettingsAs1" << "b.twinport" << "b.twinport";
    QTest::newRow("opened") << "OpenSettings1" << "b.twinport" << "b.twinport";
    QTest::newRow("exported") << "ExportSetupSheetasPDF1" << "sheet.pdf" << "twinport-2.twinport";
}

// Right after a file was saved in a folder, Save As, Open and the sheet's
// export all started again in the documents folder, proposing the names
// they propose at first.
void tst_SettingsFile::fileDialogsStartWhereTheLastFileWent()
{
    QFETCH(QString, entry);
    QFETCH(QString, name);
    QFETCH(QString, proposed);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QDir folder(scratch.path());
    if (entry == "OpenSettings1") {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(Factory) == Factory.size());
    }
    QCOMPARE(chooseInDialog(form->findChild<QAction *>(entry), folder.filePath(name)), QString());
    QVERIFY(QFileInfo(folder.filePath(name)).size() > 0);
    QCOMPARE(messages, QStringList());

    const DialogStart save = dialogStart(form->findChild<QAction *>("SaveSettingsAs1"));
    QVERIFY2(save.failure.isEmpty(), qPrintable(save.failure));
    QCOMPARE(save.folder, folder.absolutePath());
    QCOMPARE(save.proposed, QStringList{folder.filePath(proposed)});
    const DialogStart open = dialogStart(form->findChild<QAction *>("OpenSettings1"));
    QVERIFY2(open.failure.isEmpty(), qPrintable(open.failure));
    QCOMPARE(open.folder, folder.absolutePath());
    const DialogStart sheet = dialogStart(form->ExportSetupSheetasPDF1);
    QVERIFY2(sheet.failure.isEmpty(), qPrintable(sheet.failure));
    QCOMPARE(sheet.folder, folder.absolutePath());
    QCOMPARE(sheet.proposed, QStringList{folder.filePath(TGuideSheet::FileName(*form))});

    // Kept with the window for its run only: a new one starts afresh.
    delete form;
    form = new TMainForm;
    Application()->setMainForm(form);
    const DialogStart fresh = dialogStart(form->findChild<QAction *>("SaveSettingsAs1"));
    QVERIFY2(fresh.failure.isEmpty(), qPrintable(fresh.failure));
    QVERIFY(fresh.folder != folder.absolutePath());
    QCOMPARE(QFileInfo(fresh.proposed.value(0)).fileName(), QStringLiteral("twinport-2.twinport"));
}

void tst_SettingsFile::aboutNamesProgramVersionLicenceAndMaker()
{
    QAction *about = form->findChild<TMenuItem *>("About1");
    QVERIFY(about);
    about->trigger();
    QCOMPARE(messages.size(), 1);
    const QString text = messages.constFirst();
    QVERIFY2(text.startsWith("Twinport Settings " SETTINGS_PROJECT_VERSION "\n"), qPrintable(text));
    QVERIFY(text.contains("MIT License"));
    QVERIFY(text.contains(form->SetSup->CompanyName()));
    QVERIFY(!form->SetSup->CompanyName().isEmpty());
}

QTEST_MAIN(tst_SettingsFile)
#include "tst_settingsfile.moc"
