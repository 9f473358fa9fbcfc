/*
 * Builds the settings program's support windows on the application's main window: a header
 * caption, an instructions window filled from generated RTF, a technical-support window and, when
 * card texts are supplied, a File menu entry with an installed-cards window filled from the card
 * driver. A single utility-window timer serves two flags: FHelpPending delays showing the
 * instructions until the first tick, and FCalibrating repeats calibration passes. UpdateTimer
 * keeps the timer running while either flag is set. Each pass asks the calibration handler for one
 * text per channel and writes it into every registered display's list; an all-bad pass stops the
 * timer and offers a retry. An exception thrown from a tick goes to the application's handler, and
 * further ticks are dropped until that report closes.
 */
#include "TSetupSupporter.h"

#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>

#include <cmath>

#include "Align.h"
#include "Anchors.h"
#include "CardDriver.h"
#include "Exceptions.h"
#include "FormGeometry.h"
#include "Messages.h"
#include "PlainText.h"
#include "THelpForm.h"
#include "TApplication.h"
#include "TButton.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TPCIForm.h"
#include "TRichEdit.h"
#include "TTechForm.h"
#include "TUtilityWindow.h"
#include "WindowKeeper.h"

namespace {

// The RTF and support texts use CRLF line ends; plainLines turns them back into single newlines
// for plain-text memos.
const QString CRLF = QStringLiteral("\r\n");

// A bare window as the toolkit makes one: 320 x 240 outside, hidden.
template<typename Form>
Form *createNewForm(QWidget *owner, const QString &name, const QString &caption)
{
    auto *form = new Form(owner);
    form->setObjectName(name);
    setLiteralWindowTitle(form, caption);
    setOuterSize(form, 320, 240);
    return form;
}

// A read-only memo with a vertical scroll bar only, wrapping its lines.
QPlainTextEdit *createMemo(QWidget *parent, const QString &name)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    // The memo ends at y 97, which leaves 8 units above the Close button's row at y 105.
    memo->setGeometry(8, 8, 305, 89);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return memo;
}

// Makes a 73 x 25 Close button on the row under the memo. The caller picks the left edge: 165 on
// the technical-support window, and centred on the bare width on the cards window.
TButton *createCloseButton(QWidget *parent, int left)
{
    auto *button = new TButton(parent);
    button->setObjectName(QStringLiteral("CloseButton"));
    button->setGeometry(left, 105, 73, 25);
    button->setCancel(true);
    button->setText(QStringLiteral("Close"));
    return button;
}

// Tab order 0: the control leads the window's tab order and the window opens
// with the focus on it. Qt's setTabOrder leaves a scroll view's block of
// the chain where it is, so the window's first focus is set as well.
void makeFirstInTabOrder(QWidget *control, QWidget *next)
{
    QWidget::setTabOrder(control, next);
    control->setFocus();
}

// Takes the text by value, so the replacement changes only the copy that is returned.
QString plainLines(QString text)
{
    return text.replace(CRLF, QStringLiteral("\n"));
}

} // namespace

// The timer is not started here because both flags begin false. The utility window passes each of
// its messages to WndProc. The defaults are 8 channels, buttons reset to Start after calibration,
// and the " Series" suffix in every title.
TSetupSupporter::TSetupSupporter(QObject *owner)
    : QObject(owner)
{
    FCalibrating = false;
    FHelpPending = false;
    FWindowHandle = new TUtilityWindow([this](TMessage &Message) { WndProc(Message); });
    FUseCardNameB = false;
    FMultiPort = false;
    FChannels = 8;
    FChangeButtons = true;
    FSeries = true;
}

TSetupSupporter::~TSetupSupporter()
{
    // Both flags are cleared first so that UpdateTimer only kills the timer and starts no new one;
    // the window is deleted after that.
    FCalibrating = false;
    FHelpPending = false;
    try {
        UpdateTimer();
    } catch (const std::exception &) {
        // Only stops the timer; nothing to report on the way out.
    }
    delete FWindowHandle;
}

void TSetupSupporter::setOnBeginCalib(TNotifyEvent handler)
{
    FOnBeginCalib = std::move(handler);
    // UpdateTimer kills the timer and sets it again if a flag is set, so a running timer's next
    // tick comes a full interval later. It can throw EOutOfResources.
    UpdateTimer();
}

void TSetupSupporter::UpdateTimer()
{
    // The kill comes first so that a timer that is already running is restarted rather than
    // doubled. A zero from SetTimer counts as failure.
    FWindowHandle->KillTimer(TimerId);
    if (FCalibrating || FHelpPending) {
        if (FWindowHandle->SetTimer(TimerId, TimerInterval) == 0)
            throw EOutOfResources(QStringLiteral("Not enough timers available"));
    }
}

void TSetupSupporter::SetCalibrating(bool Value)
{
    // An unchanged value returns early, so the timer is not restarted for nothing.
    if (Value == FCalibrating)
        return;
    FCalibrating = Value;
    UpdateTimer();
}

void TSetupSupporter::WndProc(TMessage &Message)
{
    if (Message.Msg == WM_TIMER) {
        // A failed pass leaves a running calibration ticking, and the report
        // is a modal box with its own event loop: ticks arriving under it
        // would fail again and stack box upon box faster than anyone can
        // close them. They are dropped until the report is closed.
        if (m_reportingTickError)
            return;
        try {
            TimerTick();
        } catch (const std::exception &e) {
            m_reportingTickError = true;
            // The report's event loop may see the supporter go with its window.
            const QPointer<TSetupSupporter> self(this);
            // The guard clears the flag however handleException leaves, whether it returns or
            // throws. It goes through the QPointer, so a supporter deleted during the report is
            // not touched.
            const auto reported = qScopeGuard([self] {
                if (self)
                    self->m_reportingTickError = false;
            });
            Application()->handleException(this, e);
        }
    } else {
        Message.Result = TUtilityWindow::DefWindowProc(Message);
    }
}

void TSetupSupporter::TimerTick()
{
    // The first tick after SetupWindows only shows the instructions and then returns. Calibration
    // runs on later ticks, and the timer keeps going only if FCalibrating is set. The flag is
    // cleared even when the form no longer exists.
    if (FHelpPending) {
        if (FHelpForm) {
            FHelpForm->show();
            FHelpForm->raise();
        }
        FHelpPending = false;
        UpdateTimer();
        return;
    }
    CalibrationPass();
}

void TSetupSupporter::IdleSetup(QObject *Sender, bool &Done)
{
    Q_UNUSED(Sender);
    Q_UNUSED(Done);
    Application()->setOnIdle({});
    SetupWindows();
}

void TSetupSupporter::ShowPCIForm(QObject *Sender)
{
    Q_UNUSED(Sender);
    // Nothing happens when the cards window was never built, which is the case without
    // OnGetCardString, or has been destroyed.
    if (!FPCIForm)
        return;
    FPCIForm->show();
    FPCIForm->raise();
}

void TSetupSupporter::CloseButtonClick(QObject *Sender)
{
    // Sender must be a widget. Its top-level window is hidden rather than deleted, so the cards
    // window can be shown again from the menu.
    auto *control = qobject_cast<QWidget *>(Sender);
    if (!control)
        throw EInvalidCast();
    control->window()->hide();
}

// ---- Texts ----------------------------------------------------------------

QString TSetupSupporter::CardName() const
{
    return FUseCardNameB ? FCardNameB : FCardNameA;
}

QString TSetupSupporter::SeriesSuffix() const
{
    return FSeries ? QStringLiteral(" Series") : QString();
}

// With card name "X" and FSeries set, this gives "X Series Settings Program" when the card is
// found and "No X Series Card Found" when it is not.
QString TSetupSupporter::HeaderText(bool cardFound) const
{
    if (cardFound)
        return CardName() + SeriesSuffix() + QStringLiteral(" Settings Program");
    return QStringLiteral("No ") + CardName()
           + (FSeries ? QStringLiteral(" Series Card") : QString()) + QStringLiteral(" Found");
}

// Names go into the instructions as RTF text: braces and backslashes are
// escaped so that a name cannot end a group early or start a control word,
// and characters beyond ASCII travel as Unicode control words.
static QString rtfText(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += QLatin1Char('\\') + c;
        else if (c.unicode() > 0x7F)
            out += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
        else
            out += c;
    }
    return out;
}

QString TSetupSupporter::InstructionsText() const
{
    // The card name is escaped once and used twice below. After escaping, the whole document is
    // ASCII, so the toLatin1 in SetupHelpForm loses nothing.
    const QString cardName = rtfText(CardName());
    QString rtf;
    // The colour table has four entries, so \cf0 to \cf3 select grey, yellow, blue and red,
    // matching the circle colours named in the text.
    rtf += QStringLiteral(
               R"({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fswiss\fprq2\fcharset0 )"
               R"(Verdana;}}{\colortbl\red64\green64\blue64;\red255\green255\blue64;)"
               R"(\red64\green64\blue255;\red255\green64\blue64;}\viewkind4\uc1\pard\f0\fs32\cf0)")
           + CRLF + QStringLiteral(R"({\b )");
    rtf += rtfText(FCompanyName) + QLatin1Char(' ') + cardName + SeriesSuffix();
    rtf += QStringLiteral(R"( Settings Program}\par\par\fs24)") + CRLF;
    rtf += QStringLiteral(
               "This program will help you configure the option jumpers and settings "
               "associated with this product. You should have the product in-hand when "
               R"(first using this program.\par\par)")
           + CRLF;
    rtf += QStringLiteral(R"({\cf1\fs24\b Yellow circles} provide information on )"
                          R"(configuring jumpers and switches.\par\par)")
           + CRLF;
    rtf += QStringLiteral(R"({\cf2\fs24\b Blue circles} are informational only. They )"
                          "provide information on standard and optional features of the "
                          R"(product family.\par\par)")
           + CRLF;
    rtf += QStringLiteral(R"({\cf3\fs24\b Red circles} handle calibration and types of )"
                          "configuration that require actually controlling the hardware "
                          "device. Run this settings program again once the card is "
                          "installed. ");
    rtf += QStringLiteral(R"(Repeat the {\cf1 setup circles} (using the same settings) to )"
                          R"(configure this program, then perform the {\cf3 calibration )"
                          R"(circles}.\par\par)")
           + CRLF;
    rtf += QStringLiteral(R"(Mouse over the highlight circles to see configuration or )"
                          R"(information popups for {\cf1 setup}, {\cf2 features}, and )"
                          R"({\cf3 calibration}. Click a highlight circle to make its popup )"
                          "remain on-screen. ");
    rtf += QStringLiteral("You can have all or as many of these popups onscreen at the same "
                          R"(time as you desire.\par\par)")
           + CRLF;
    // The multi-port note is added only when FMultiPort is set.
    if (FMultiPort) {
        rtf += QStringLiteral(R"({\fs32\b Note:} Make sure to set the jumpers for each )"
                              R"(option group \emdash  the configuration options for each )"
                              "port are handled identically; ");
        rtf += QStringLiteral("this program only shows the setup once, but you need to "
                              "perform this setup for each group of options on your "
                              R"(device.\par\par)")
               + CRLF;
    }
    // The menu hint appears only when OnGetCardString is assigned, which is the same condition
    // under which SetupWindows adds that menu item.
    if (FOnGetCardString) {
        rtf += QStringLiteral("To see a list of ") + cardName
               + QStringLiteral(" cards installed, click ") + QLatin1Char('"')
               + QStringLiteral("Display ") + cardName + QStringLiteral(" Cards Installed")
               + QLatin1Char('"') + QStringLiteral(R"( under the File menu.\par\par)") + CRLF;
    }
    // Closes the group opened by {\rtf1 at the start.
    rtf += QLatin1Char('}');
    return rtf;
}

QString TSetupSupporter::SupportText() const
{
    // The company name and FCallHow are inserted unescaped because this text goes to a plain-text
    // memo, not to RTF.
    return QStringLiteral("There are several ways to get technical support. First and fastest "
                          "is to skim the relevant sections of the manual. However, some "
                          "questions require personal assistance, and ")
           + FCompanyName
           + QStringLiteral(" stands ready to provide that help. You can call us ") + FCallHow
           + QStringLiteral(" for any of your product questions.") + CRLF + CRLF
           + QStringLiteral("In order to provide the best and fastest support possible, we ask "
                            "that you be at your computer when you call, and have the ")
           + FCompanyName + QStringLiteral(" product manual and Software Master CD at hand.");
}

// ---- Set-up ---------------------------------------------------------------

double TSetupSupporter::ScreenScale(const QSize &screen)
{
    // Scales against an 800 x 450 base. For 1920 x 1080 both ratios are 2.4; for 1280 x 720 both
    // are 1.6. Smaller screens, and an empty size where both ratios are 0, get 1.0, so windows are
    // never shrunk.
    const double s = std::min(double(screen.height()) / 450.0, double(screen.width()) / 800.0);
    return s >= 1.0 ? s : 1.0;
}

QSize TSetupSupporter::screenSize() const
{
    // A size stored in m_screenSize takes precedence over the real screen. When no screen is
    // found, the empty size makes the scale 1.
    if (!m_screenSize.isEmpty())
        return m_screenSize;
    // The instructions window opens over the main window: the screen that
    // holds the main window is the one it opens on.
    if (const QScreen *screen = WindowKeeper::instance()->programScreen())
        return screen->geometry().size();
    return {};
}

void TSetupSupporter::SetupWindows()
{
    QWidget *mainForm = Application()->mainForm();
    // Throws before any window is built, so a missing main window leaves nothing half made.
    if (!mainForm)
        throw Exception(QStringLiteral("The support windows need the application's main window"));

    SetupHeaderLabel(mainForm);
    SetupHelpForm(mainForm);
    SetupTechForm(mainForm);

    // Without card texts the card counts as found and the driver stays
    // untouched.
    bool cardFound = true;
    if (FOnGetCardString) {
        SetupDisplayPCIItem(mainForm);
        SetupPCIForm(mainForm);
        cardFound = ReadCardList();
    }

    // The not-found branch is reached only when OnGetCardString is set, so FPCIForm was built just
    // above.
    if (cardFound) {
        FHeaderLabel->setText(HeaderText(true));
    } else {
        FPCIForm->PCIMemo->setPlainText(QStringLiteral("No Card Found"));
        FHeaderLabel->setText(HeaderText(false));
    }

    // The instructions are not shown here. The flag makes the first timer tick show them, one
    // interval after set-up.
    FHelpPending = true;
    UpdateTimer();
}

void TSetupSupporter::SetupHeaderLabel(QWidget *mainForm)
{
    // setAlign with alTop docks the caption across the top of the main window's client area.
    auto *label = new QLabel(clientArea(mainForm));
    label->setObjectName(QStringLiteral("HeaderLabel"));
    // The caption carries the card's name: shown as written, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(QFont(QStringLiteral("Tahoma"), 18, QFont::Bold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // An auto-sized label is one line of its font high.
    label->resize(label->width(), label->fontMetrics().height());
    setAlign(label, alTop);
    label->show();
    FHeaderLabel = label;
}

void TSetupSupporter::SetupHelpForm(QWidget *mainForm)
{
    auto *form = createNewForm<THelpForm>(mainForm, QStringLiteral("HelpForm"),
                                          QStringLiteral("Instructions for Settings utility"));
    FHelpForm = form;

    form->HelpLabel = new QLabel(form);
    form->HelpLabel->setObjectName(QStringLiteral("HelpLabel"));
    form->HelpLabel->setTextFormat(Qt::PlainText);
    form->HelpLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    form->HelpLabel->setText(QStringLiteral("How to use this program"));
    form->HelpLabel->setFont(QFont(QStringLiteral("Verdana"), 12, QFont::Bold));
    form->HelpLabel->resize(form->HelpLabel->width(), form->HelpLabel->fontMetrics().height());
    setAlign(form->HelpLabel, alTop);

    form->HelpRich = new TRichEdit(form);
    form->HelpRich->setObjectName(QStringLiteral("HelpRich"));
    form->HelpRich->setGeometry(0, 24, 305, 73);
    form->HelpRich->setReadOnly(true);
    form->HelpRich->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    form->HelpRich->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = form->HelpRich->palette();
    // Grey background for the instructions, which distinguishes them from the white memos.
    palette.setColor(QPalette::Base, QColor(0xDD, 0xDD, 0xDD));
    form->HelpRich->setPalette(palette);
    form->HelpRich->LoadFromStream(InstructionsText().toLatin1());

    form->StartButton = new TButton(form);
    form->StartButton->setObjectName(QStringLiteral("StartButton"));
    form->StartButton->setDefaultButton(true);
    form->StartButton->setCancel(true);
    // Keeps the button's x; it is centred after the window is sized.
    form->StartButton->setGeometry(form->StartButton->x(), 105, 173, 25);
    form->StartButton->setText(QStringLiteral("Start"));
    // Gives the Start button the first focus, ahead of the rich edit.
    makeFirstInTabOrder(form->StartButton, form->HelpRich);
    form->StartButton->setOnClick([form](QObject *Sender) { form->StartButtonClick(Sender); });

    // The client width is set to the rich edit's width before the fit, and 8 units are added below
    // afterwards. The anchors are set only after sizing, so the fit itself does not stretch the
    // rich edit.
    setClientSize(form, QSize(form->HelpRich->width(), form->height()));
    autoSizeOnce(form);
    setClientSize(form, QSize(form->width(), form->height() + 8));
    setAnchors(form->HelpRich, akLeft | akTop | akRight | akBottom);
    form->StartButton->move((form->width() - form->StartButton->width()) / 2,
                            form->StartButton->y());
    setAnchors(form->StartButton, akBottom);

    // The final resize by the screen scale comes after the anchors are set, so the rich edit grows
    // with the window and the Start button stays on the bottom edge. For example, a scale of 2.4
    // makes the client area 2.4 times wider and taller.
    const double s = ScreenScale(screenSize());
    setClientSize(form, QSize(int(std::nearbyint(form->width() * s)),
                              int(std::nearbyint(form->height() * s))));
}

void TSetupSupporter::SetupTechForm(QWidget *mainForm)
{
    auto *form = createNewForm<TTechForm>(mainForm, QStringLiteral("TechForm"),
                                          QStringLiteral("Technical Support"));
    FTechForm = form;

    form->TechMemo = createMemo(form, QStringLiteral("TechMemo"));
    form->TechMemo->setPlainText(plainLines(SupportText()));

    form->CloseButton = createCloseButton(form, 165);
    makeFirstInTabOrder(form->CloseButton, form->TechMemo);
    form->CloseButton->setOnClick([this](QObject *Sender) { CloseButtonClick(Sender); });

    // Unlike the instructions window, this one is not scaled to the screen.
    autoSizeOnce(form);
    setAnchors(form->TechMemo, akLeft | akTop | akRight | akBottom);
    form->CloseButton->move((form->width() - form->CloseButton->width()) / 2,
                            form->CloseButton->y());
    setAnchors(form->CloseButton, akBottom);
}

void TSetupSupporter::SetupDisplayPCIItem(QWidget *mainForm)
{
    // With no main menu, or no top item captioned exactly "&File", no entry is added. Otherwise
    // the entry goes at the top of the first matching menu.
    auto *menu = mainForm->findChild<TMainMenu *>();
    if (!menu)
        return;
    for (TMenuItem *top : menu->items()) {
        if (top->caption() != QLatin1String("&File"))
            continue;
        auto *item = new TMenuItem(top);
        item->setObjectName(QStringLiteral("DisplayPCI"));
        item->setCaption(QStringLiteral("Display ") + literalMenuText(CardName())
                         + QStringLiteral(" Cards Installed"));
        item->setOnClick([this](QObject *Sender) { ShowPCIForm(Sender); });
        top->insert(0, item);
        return;
    }
}

void TSetupSupporter::SetupPCIForm(QWidget *mainForm)
{
    auto *form = createNewForm<TPCIForm>(mainForm, QStringLiteral("PCIForm"),
                                         CardName() + QStringLiteral(" Cards installed"));
    FPCIForm = form;
    // The window is shown before its controls exist. Children added to a visible Qt widget stay
    // hidden until shown, so the memo and button are shown explicitly below.
    form->show();

    form->PCIMemo = createMemo(form, QStringLiteral("PCIMemo"));
    form->PCIMemo->setFont(QFont(QStringLiteral("Tahoma"), 10, QFont::Bold));
    form->PCIMemo->show();

    // Placed from the bare window's width; not centred again after the fit.
    form->CloseButton = createCloseButton(form, (outerWidth(form) - 73) / 2);
    form->CloseButton->setOnClick([this](QObject *Sender) { CloseButtonClick(Sender); });
    form->CloseButton->show();
    // The window is open already: the button takes the focus once it shows.
    makeFirstInTabOrder(form->CloseButton, form->PCIMemo);

    autoSizeOnce(form);
    setAnchors(form->PCIMemo, akLeft | akTop | akRight | akBottom);
    setAnchors(form->CloseButton, akBottom);
}

// Fills the installed-cards list; true when at least one card gave a line.
// An unbound GetNumCards (library missing or incomplete) counts as no card.
bool TSetupSupporter::ReadCardList()
{
    // The library is loaded before the count is asked for. A negative count is treated like zero.
    CardDriver::LoadDriverLibrary();
    const qint32 reported = CardDriver::CallGetNumCards().value_or(0);
    if (reported <= 0)
        return false;
    // A count beyond what a machine can hold is the driver's fault. Reading
    // that many texts would hold the set-up for hours, so the list stops at
    // the limit, and the fault is reported once the set-up is done.
    const int count = qMin(reported, MaxCards);
    if (reported > MaxCards) {
        const QString text =
            QStringLiteral("The card driver reports %1 installed cards, more than a machine "
                           "can hold. The driver is at fault; only the first %2 are listed.")
                .arg(reported)
                .arg(MaxCards);
        Application()->postMessageBox(text, QStringLiteral("Card driver fault"),
                                      MB_OK | MB_ICONEXCLAMATION, FPCIForm);
    }
    QPlainTextEdit *memo = FPCIForm->PCIMemo;
    // Clears any earlier list before it is filled again.
    memo->clear();
    bool added = false;
    // Empty texts are skipped. If the driver reports 3 cards and the texts are "A", "" and "C",
    // two lines are listed and true is returned. If all texts are empty, the result is false and
    // the header reads "No ... Found".
    for (int CardIndex = 0; CardIndex < count; ++CardIndex) {
        const QString text = FOnGetCardString(this, CardIndex);
        if (!text.isEmpty()) {
            memo->appendPlainText(text);
            added = true;
        }
    }
    return added;
}

// ---- Calibration ----------------------------------------------------------

void TSetupSupporter::AddCalibDisplay(const TCalibDisplay &display)
{
    // Throws once MaxCalibDisplays displays are held, so the list never grows past that count.
    if (FCalibDisplays.size() >= MaxCalibDisplays)
        throw Exception(QStringLiteral("Too many calibration displays (at most %1)")
                            .arg(MaxCalibDisplays));
    FCalibDisplays.append(display);
}

void TSetupSupporter::CalibrationPass()
{
    if (FOnBeginCalib) {
        // The handler is called through a copy, so reassigning FOnBeginCalib inside it does not
        // destroy the function while it runs.
        TNotifyEvent handler = FOnBeginCalib;
        handler(this);
    }
    // Without a string handler, the timer is stopped before the modal box opens, so no further
    // ticks arrive under it. The buttons are then reset.
    if (!FOnGetCalibString) {
        SetCalibrating(false);
        Application()->messageBox(
            QStringLiteral("Error: calibration begun, but OnGetCalibString isn't assigned."),
            QStringLiteral("OnGetCalibString Not Assigned"),
            MB_OK | MB_ICONEXCLAMATION | MB_SETFOREGROUND | MB_TOPMOST);
        ResetButtons();
        return;
    }

    // Loops over a copy, so a handler that adds displays during the pass does not disturb the
    // iteration.
    const QList<TCalibDisplay> displays = FCalibDisplays;
    for (const TCalibDisplay &display : displays) {
        if (display.HideControl && *display.HideControl)
            (*display.HideControl)->hide();
    }

    // ItsAllBad starts true and is passed by reference to every channel's call. It stays true
    // unless some call clears it.
    bool ItsAllBad = true;
    const TCalibEvent getCalibString = FOnGetCalibString;
    for (int Channel = 0; Channel < FChannels; ++Channel) {
        const QString text = getCalibString(this, quint8(Channel), ItsAllBad);
        ShowChannelText(quint8(Channel), text);
    }

    if (ItsAllBad) {
        SetCalibrating(false);
        const int answer = Application()->messageBox(
            QStringLiteral("Total A/D failure. The card may not be installed, or it may be "
                           "installed at a different base address."),
            QStringLiteral("Total A/D failure"),
            MB_RETRYCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2 | MB_SETFOREGROUND
                | MB_TOPMOST);
        // Retry restarts the timer, so the next pass comes one interval later. Cancel resets the
        // buttons, which also keeps calibration stopped.
        if (answer == IDRETRY)
            SetCalibrating(true);
        else
            ResetButtons();
    }
}

void TSetupSupporter::ShowChannelText(quint8 Channel, const QString &Text)
{
    // For channel 3 this gives "Channel 3" followed by a tab and the handler's text.
    const QString line = QStringLiteral("Channel ") + QString::number(Channel)
                         + QLatin1Char('\t') + Text;
    const QList<TCalibDisplay> displays = FCalibDisplays;
    for (const TCalibDisplay &display : displays) {
        QComboBox *list = display.ListControl ? *display.ListControl : nullptr;
        if (!list)
            continue;
        // Every list must already hold an item for each channel, that is at least FChannels items,
        // because the item is replaced in place rather than added; a shorter list throws
        // EListError.
        if (Channel >= list->count())
            throw EListError(Channel);
        list->setItemText(Channel, line);
    }
}

void TSetupSupporter::ResetButtons()
{
    // Only when FChangeButtons is set does each display's button go back to FOnStartButtonClick
    // and the caption Start. Calibration is stopped either way.
    if (FChangeButtons) {
        const QList<TCalibDisplay> displays = FCalibDisplays;
        for (const TCalibDisplay &display : displays) {
            TButton *button = display.ActionButton ? *display.ActionButton : nullptr;
            if (!button)
                continue;
            button->setOnClick(FOnStartButtonClick);
            button->setText(QStringLiteral("Start"));
        }
    }
    SetCalibrating(false);
}
