#include "TMainForm.h"

#include <QFile>
#include <QResource>
#include "TLabel.h"
#include <QMenuBar>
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
#include "TSheetPrinting.h"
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

#define HANDLER(name) {QStringLiteral(#name), [this](QObject *sender) { name(sender); }}
    FormLoader loader(this, {
        HANDLER(Exit2Click), HANDLER(Howtousethisprogram1Click),
        HANDLER(TechnicalSupport1Click),
        HANDLER(PrintSetupSheet1Click), HANDLER(ExportSetupSheetasPDF1Click),
        HANDLER(ClockBoxChange), HANDLER(ClockJumperClick), HANDLER(ClockPanelEnter),
        HANDLER(ProtocolBoxChange), HANDLER(_422JumperClick), HANDLER(_485JumperClick),
        HANDLER(ProtocolPanelEnter),
        HANDLER(TermoutBoxChange), HANDLER(TermoutJumperClick), HANDLER(TermoutPanelEnter),
        HANDLER(TerminateInBoxChange), HANDLER(TerminateInJumperClick),
        HANDLER(TerminateInPanelEnter),
    });
#undef HANDLER
    loader.setPictureLoader([](TBoardImage *board, const QByteArray &data) {
        if (!showPhotograph(board, data))
            return;
        board->Picture()->setDoubleJpeg(photographDoubleData());
        // A screen above ratio 1 asks for the double picture at the first
        // paint: decode it meanwhile, while the rest of the window is built.
        if (const QScreen *screen = board->screen(); screen && screen->devicePixelRatio() > 1)
            board->Picture()->decodeDoubleAhead();
    });
    m_loadErrors = loader.load(mainFormDefinition());
    bindFields();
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
    WindowKeeper::instance()->placeByFrame(this, [this] {
        const QScreen *workScreen = screen();
        if (!workScreen)
            return;
        const QRect work = workScreen->availableGeometry();
        setOuterSize(this, work.width(), work.height());
        moveFrame(this, work.topLeft());
    });
}

void TMainForm::bindFields()
{
    auto field = [this](auto *&target, const char *name) {
        using T = std::remove_pointer_t<std::remove_reference_t<decltype(target)>>;
        target = findChild<T *>(QLatin1String(name));
    };
    field(MainMenu1, "MainMenu1");
    field(File1, "File1");
    field(Help1, "Help1");
    field(Howtousethisprogram1, "Howtousethisprogram1");
    field(Exit2, "Exit2");
    field(TechnicalSupport1, "TechnicalSupport1");
    field(PrintSetupSheet1, "PrintSetupSheet1");
    field(ExportSetupSheetasPDF1, "ExportSetupSheetasPDF1");
    field(N1, "N1");
    field(BoardImage1, "BoardImage1");
    field(ClockPanel, "ClockPanel");
    field(ClockJumper, "ClockJumper");
    field(Label13, "Label13");
    field(Label14, "Label14");
    field(ClockBox, "ClockBox");
    field(ProtocolHighlight3, "ProtocolHighlight3");
    field(ProtocolHighlight1, "ProtocolHighlight1");
    field(TermoutHighlight1, "TermoutHighlight1");
    field(TerminHighlight1, "TerminHighlight1");
    field(ClockHighlight, "ClockHighlight");
    field(Label1, "Label1");
    field(TerminateInPanel, "TerminateInPanel");
    field(TerminateInJumper, "TerminateInJumper");
    field(Label22, "Label22");
    field(TerminateInBox, "TerminateInBox");
    field(TermoutPanel, "TermoutPanel");
    field(TermoutJumper, "TermoutJumper");
    field(Label21, "Label21");
    field(TermoutBox, "TermoutBox");
    field(ProtocolPanel, "ProtocolPanel");
    field(_422Jumper, "_422Jumper");
    field(_485Jumper, "_485Jumper");
    field(Label19, "Label19");
    field(Label20, "Label20");
    field(ProtocolBox, "ProtocolBox");
    field(SetSup, "SetSup");
    field(TermoutHighlight0, "TermoutHighlight0");
    field(TerminHighlight0, "TerminHighlight0");
    field(ProtocolHighlight0, "ProtocolHighlight0");
    field(ProtocolHighlight2, "ProtocolHighlight2");
}

QByteArray TMainForm::photographData()
{
    initPhotoResource();
    QFile file(QStringLiteral(":/card.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray TMainForm::photographDoubleData()
{
    initPhotoResource();
    // Not copied: the data stays in the program image until a screen above
    // ratio 1 asks the picture to decode it.
    const QResource resource(QStringLiteral(":/card@2x.jpg"));
    if (!resource.isValid())
        return {};
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        return resource.uncompressedData();
    return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                   qsizetype(resource.size()));
}

bool TMainForm::showPhotograph(TBoardImage *board, const QByteArray &data)
{
    // A photograph that cannot be decoded leaves the panel empty: the guide
    // still works from its menus and circles, so the program runs on.
    try {
        board->Picture()->loadFromJpeg(data);
        return true;
    } catch (const Exception &e) {
        const QString text =
            QStringLiteral("The card photograph could not be shown.\n%1").arg(e.message());
        qWarning("%s", qPrintable(text));
        Application()->postMessageBox(text, QStringLiteral("Setup"),
                                      MB_OK | MB_ICONEXCLAMATION, board);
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

void TMainForm::PrintSetupSheet1Click(QObject *)
{
    TSheetPrinting::Print(this);
}

void TMainForm::ExportSetupSheetasPDF1Click(QObject *)
{
    TSheetPrinting::ExportPdf(this);
}

// In every rule "index" is the combo box's selected index: any value but 0,
// including -1 for no selection, counts as the second item.

void TMainForm::ClockBoxChange(QObject *)
{
    ClockJumper->setJumperState(ClockBox->ItemIndex() == 0 ? jsLeft : jsRight);
}

void TMainForm::ClockJumperClick(QObject *)
{
    ClockBox->setItemIndex(ClockItem());
}

// Entering a panel selects the item that names the drawing as it stands,
// by the same mapping as the click rules. The starting drawings map to item
// 0, so a first entry fills an empty combo box with the first item.
void TMainForm::ClockPanelEnter(QObject *)
{
    ClockBox->setItemIndex(ClockJumper->JumperState() == jsRight ? 1 : 0);
}

void TMainForm::ProtocolBoxChange(QObject *)
{
    if (ProtocolBox->ItemIndex() == 0) {
        _485Jumper->setClosed(true);
        _422Jumper->setClosed(false);
    } else {
        _422Jumper->setClosed(true);
        _485Jumper->setClosed(false);
    }
}

void TMainForm::_422JumperClick(QObject *)
{
    if (_422Jumper->Closed()) {
        _485Jumper->setClosed(false);
        ProtocolBox->setItemIndex(1);
    } else {
        _485Jumper->setClosed(true);
        ProtocolBox->setItemIndex(0);
    }
}

void TMainForm::_485JumperClick(QObject *)
{
    if (_485Jumper->Closed()) {
        _422Jumper->setClosed(false);
        ProtocolBox->setItemIndex(0);
    } else {
        _422Jumper->setClosed(true);
        ProtocolBox->setItemIndex(1);
    }
}

void TMainForm::ProtocolPanelEnter(QObject *)
{
    ProtocolBox->setItemIndex(_422Jumper->Closed() ? 1 : 0);
}

void TMainForm::TermoutBoxChange(QObject *)
{
    TermoutJumper->setClosed(TermoutBox->ItemIndex() == 0);
}

void TMainForm::TermoutJumperClick(QObject *)
{
    TermoutBox->setItemIndex(TermoutItem());
}

void TMainForm::TermoutPanelEnter(QObject *)
{
    TermoutBox->setItemIndex(TermoutJumper->Closed() ? 0 : 1);
}

void TMainForm::TerminateInBoxChange(QObject *)
{
    TerminateInJumper->setClosed(TerminateInBox->ItemIndex() == 0);
}

void TMainForm::TerminateInJumperClick(QObject *)
{
    TerminateInBox->setItemIndex(TerminateInItem());
}

void TMainForm::TerminateInPanelEnter(QObject *)
{
    TerminateInBox->setItemIndex(TerminateInJumper->Closed() ? 0 : 1);
}

int TMainForm::ClockItem() const
{
    return ClockJumper->JumperState() == jsRight ? 1 : 0;
}

// The protocol handlers keep exactly one of the two jumpers closed and
// select item 1 exactly when it is the RS-422 one.
int TMainForm::ProtocolItem() const
{
    return _422Jumper->Closed() ? 1 : 0;
}

int TMainForm::TermoutItem() const
{
    return TermoutJumper->Closed() ? 0 : 1;
}

int TMainForm::TerminateInItem() const
{
    return TerminateInJumper->Closed() ? 0 : 1;
}
