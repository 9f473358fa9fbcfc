#include "TMainForm.h"

#include <QResource>
#include "TLabel.h"
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

#include "FormLoader.h"
#include "MainFormDefinition.h"
#include "TApplication.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TColor.h"
#include "Exceptions.h"
#include "FormGeometry.h"
#include "WindowKeeper.h"
#include "TPicture.h"
#include "TComboBox.h"
#include "THelpForm.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TRadioPanel.h"
#include "TSetupSupporter.h"
#include "TOption.h"
#include "TSettingsDocument.h"
#include "TSheetPrinting.h"
#include "CommandLine.h"
#include "TTechForm.h"
#include "TThreeJumper.h"
#include "TTwoJumper.h"

static void initPhotoResource()
{
    // The resource lives in a static library: make sure the linker keeps it.
    Q_INIT_RESOURCE(photo);
}

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    initPhotoResource();
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Setup"));
    // Designed bounds; the client alignment below takes precedence.
    move(317, 177);
    resize(831, 645);

    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPixelSize(11);
    setFont(formFont);

    // The client area carries the form's white colour; the menu bar keeps
    // the platform's look.
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, TColorToQColor(clWhite));
    client->setPalette(palette);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

#define HANDLER(name) \
    {QStringLiteral(#name), \
     QVariant::fromValue(TNotifyEvent([this](QObject *sender) { name(sender); }))}
    FormLoader loader(this, {
        HANDLER(Exit2Click), HANDLER(Howtousethisprogram1Click),
        HANDLER(TechnicalSupport1Click),
        HANDLER(OpenSettings1Click), HANDLER(SaveSettingsAs1Click),
        HANDLER(PrintSetupSheet1Click), HANDLER(ExportSetupSheetasPDF1Click),
        HANDLER(About1Click), HANDLER(AboutQt1Click),
        HANDLER(ClockBoxChange), HANDLER(ClockJumperClick), HANDLER(ClockPanelEnter),
        HANDLER(ProtocolBoxChange), HANDLER(_422JumperClick), HANDLER(_485JumperClick),
        HANDLER(ProtocolPanelEnter),
        HANDLER(TermoutBoxChange), HANDLER(TermoutJumperClick), HANDLER(TermoutPanelEnter),
        HANDLER(TerminateInBoxChange), HANDLER(TerminateInJumperClick),
        HANDLER(TerminateInPanelEnter),
    });
#undef HANDLER
    // The window's one picture is the photograph: its JPEG data, with the
    // double-resolution photograph for screens above ratio 1. The panel's
    // writer copies it, sharing the decoded pixels.
    loader.setValueReader(QMetaType::fromType<TPicture *>(),
                          [this](const QVariant &data, QObject *holder) {
                              auto *picture = new TPicture(holder);
                              if (loadPhotograph(picture, data.toByteArray(), this))
                                  picture->setDoubleJpeg(photographDoubleData());
                              return QVariant::fromValue(picture);
                          });
    m_loadErrors = loader.load(mainFormDefinition());
    bindFields();
    // A screen above ratio 1 asks for the double picture at the first paint:
    // decode it meanwhile, while the window is set up and shown.
    if (const QScreen *screen = BoardImage1 ? BoardImage1->screen() : nullptr;
        screen && screen->devicePixelRatio() > 1)
        BoardImage1->Picture()->decodeDoubleAhead();
    alignToWorkArea();

    if (!m_loadErrors.isEmpty()) {
        // A damaged photograph or definition leaves parts of the guide
        // missing; say so once, and let the rest of the guide work.
        const QString text = m_loadErrors.join(QLatin1Char('\n'));
        qWarning("%s", qPrintable(text));
        Application()->postMessageBox(text, QStringLiteral("Setup"),
                                      MB_OK | MB_ICONEXCLAMATION, this);
    }

    FormCreate(this);
}

TMainForm::~TMainForm() = default;

// The form is client-aligned: as a top-level window it fills the desktop's
// work area with its frame, so that is also where it returns to when the
// user un-maximises it, whatever its designed bounds. Until the window
// manager reports the frame this uses the one expected; the window is
// aligned again with the real frame when it is first in its normal state.
void TMainForm::alignToWorkArea()
{
    WindowKeeper::instance()->fillWorkArea(this);
}

void TMainForm::bindFields()
{
#define MAIN_FORM_BIND_FIELD(Class, Name) Name = findChild<Class *>(QStringLiteral(#Name));
    MAIN_FORM_FIELDS(MAIN_FORM_BIND_FIELD)
#undef MAIN_FORM_BIND_FIELD
}

namespace {

// A file of the program's resources, not copied out of the program image
// unless it is stored compressed.
QByteArray resourceData(const QString &path)
{
    initPhotoResource();
    const QResource resource(path);
    if (!resource.isValid())
        return {};
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        return resource.uncompressedData();
    return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                   qsizetype(resource.size()));
}

} // namespace

QByteArray TMainForm::photographData()
{
    return resourceData(QStringLiteral(":/card.jpg"));
}

QByteArray TMainForm::photographDoubleData()
{
    // Stays in the program image until a screen above ratio 1 asks the
    // picture to decode it.
    return resourceData(QStringLiteral(":/card@2x.jpg"));
}

bool TMainForm::loadPhotograph(TPicture *picture, const QByteArray &data, QObject *context)
{
    // A photograph that cannot be decoded leaves the panel empty: the guide
    // still works from its menus and circles, so the program runs on.
    try {
        picture->loadFromJpeg(data);
        return true;
    } catch (const Exception &e) {
        const QString text =
            QStringLiteral("The card photograph could not be shown.\n%1").arg(e.message());
        qWarning("%s", qPrintable(text));
        Application()->postMessageBox(text, QStringLiteral("Setup"),
                                      MB_OK | MB_ICONEXCLAMATION, context);
        return false;
    }
}

void TMainForm::FormCreate(QObject *)
{
    // The application outlives this window: an idle moment after the window
    // (and SetSup with it) is gone must find nothing to call.
    const QPointer<TSetupSupporter> supporter = SetSup;
    Application()->setOnIdle([supporter](QObject *sender, bool &done) {
        if (supporter)
            supporter->IdleSetup(sender, done);
        else
            Application()->setOnIdle({});
    });
}

void TMainForm::Exit2Click(QObject *)
{
    close();
}

// The Help commands show windows that the support component builds at the
// first idle moment. A command chosen before that moment runs the set-up
// now; the idle handler removes itself first, so the set-up still runs once.
void TMainForm::ensureSupportWindows()
{
    if (SetSup && !SetSup->HelpForm()) {
        bool done = true;
        SetSup->IdleSetup(Application(), done);
    }
}

void TMainForm::Howtousethisprogram1Click(QObject *)
{
    ensureSupportWindows();
    if (SetSup && SetSup->HelpForm())
        SetSup->HelpForm()->setVisible(true);
}

void TMainForm::TechnicalSupport1Click(QObject *)
{
    ensureSupportWindows();
    if (SetSup && SetSup->TechForm())
        SetSup->TechForm()->setVisible(true);
}

void TMainForm::OpenSettings1Click(QObject *)
{
    TSettingsDocument::OpenWithDialog(this);
}

void TMainForm::SaveSettingsAs1Click(QObject *)
{
    TSettingsDocument::SaveWithDialog(this);
}

void TMainForm::About1Click(QObject *)
{
    const QString maker = SetSup ? SetSup->CompanyName() : QString();
    const QString card = SetSup ? SetSup->CardName() : QString();
    Application()->messageBox(
        QStringLiteral("Twinport Settings %1\n\n"
                       "A guide to the option jumpers of the %2 serial card made by %3.\n\n"
                       "Copyright (c) 2026 Example Developers.\n"
                       "Free software under the MIT License.")
            .arg(CommandLine::version(), card, maker),
        QStringLiteral("About Twinport Settings"), MB_OK | MB_ICONASTERISK);
}

void TMainForm::AboutQt1Click(QObject *)
{
    QMessageBox::aboutQt(this, QStringLiteral("About Qt"));
}

void TMainForm::PrintSetupSheet1Click(QObject *)
{
    TSheetPrinting::Print(this);
}

void TMainForm::ExportSetupSheetasPDF1Click(QObject *)
{
    TSheetPrinting::ExportPdf(this);
}

// Each option's rules live in the option table; the handlers name the
// option they belong to.

void TMainForm::ClockBoxChange(QObject *)
{
    TOption::Of(*this, ClockPanel).ItemChosen();
}

void TMainForm::ClockJumperClick(QObject *)
{
    TOption::Of(*this, ClockPanel).JumperClicked(ClockJumper);
}

// Entering a panel selects the item that names the drawing as it stands.
// The starting drawings stand for item 0, so a first entry fills an empty
// combo box with the first item.
void TMainForm::ClockPanelEnter(QObject *)
{
    TOption::Of(*this, ClockPanel).Entered();
}

void TMainForm::ProtocolBoxChange(QObject *)
{
    TOption::Of(*this, ProtocolPanel).ItemChosen();
}

void TMainForm::_422JumperClick(QObject *)
{
    TOption::Of(*this, ProtocolPanel).JumperClicked(_422Jumper);
}

void TMainForm::_485JumperClick(QObject *)
{
    TOption::Of(*this, ProtocolPanel).JumperClicked(_485Jumper);
}

void TMainForm::ProtocolPanelEnter(QObject *)
{
    TOption::Of(*this, ProtocolPanel).Entered();
}

void TMainForm::TermoutBoxChange(QObject *)
{
    TOption::Of(*this, TermoutPanel).ItemChosen();
}

void TMainForm::TermoutJumperClick(QObject *)
{
    TOption::Of(*this, TermoutPanel).JumperClicked(TermoutJumper);
}

void TMainForm::TermoutPanelEnter(QObject *)
{
    TOption::Of(*this, TermoutPanel).Entered();
}

void TMainForm::TerminateInBoxChange(QObject *)
{
    TOption::Of(*this, TerminateInPanel).ItemChosen();
}

void TMainForm::TerminateInJumperClick(QObject *)
{
    TOption::Of(*this, TerminateInPanel).JumperClicked(TerminateInJumper);
}

void TMainForm::TerminateInPanelEnter(QObject *)
{
    TOption::Of(*this, TerminateInPanel).Entered();
}
