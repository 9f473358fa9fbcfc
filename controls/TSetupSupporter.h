#pragma once

#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>

#include "Events.h"
#include "TCalibDisplay.h"
#include "THelpForm.h"
#include "TPCIForm.h"
#include "TTechForm.h"

class TUtilityWindow;
struct TMessage;

// Supplies the text of one installed card (CardIndex counts from 0).
using TPCIEvent = std::function<QString(QObject *Sender, int CardIndex)>;
// Supplies one channel's text in a calibration pass; a handler clears
// ItsAllBad to report a good reading.
using TCalibEvent = std::function<QString(QObject *Sender, quint8 Channel, bool &ItsAllBad)>;

// The non-visual support component of a card guide: the texts naming the
// maker and the card, the one-time set-up of the header line and the
// support windows at the first idle moment, a hidden timer window that shows
// the instructions shortly after the set-up and runs calibration passes.
//
// The main window is Application()->mainForm(); its main menu is the first
// TMainMenu found among its descendants (findChild). Everything the set-up
// builds is owned by the main window.
class TSetupSupporter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString CompanyName READ CompanyName WRITE setCompanyName)
    Q_PROPERTY(QString CardNameA READ CardNameA WRITE setCardNameA)
    Q_PROPERTY(QString CardNameB READ CardNameB WRITE setCardNameB)
    Q_PROPERTY(bool UseCardNameB READ UseCardNameB WRITE setUseCardNameB)
    Q_PROPERTY(QString CallHow READ CallHow WRITE setCallHow)
    Q_PROPERTY(bool MultiPort READ MultiPort WRITE setMultiPort)
    Q_PROPERTY(quint8 Channels READ Channels WRITE setChannels)
    // True after construction. A window definition that names it sets it,
    // false included: the loader writes every value a definition holds, so
    // a definition can turn it off, and one that leaves it out keeps true.
    Q_PROPERTY(bool ChangeButtons READ ChangeButtons WRITE setChangeButtons)
    Q_PROPERTY(bool bSeries READ bSeries WRITE setBSeries)
    // A component's free-use number, published beside its Name (objectName).
    Q_PROPERTY(int Tag READ Tag WRITE setTag)

public:
    static constexpr unsigned TimerId = 1;
    static constexpr int TimerInterval = 100;
    static constexpr int MaxCalibDisplays = 256;
    // The installed-cards list holds at most this many cards: far more PCI
    // slots than any machine has, even with expansion chassis, and still
    // a list read in a moment. A larger count from the driver is a fault.
    static constexpr int MaxCards = 256;

    explicit TSetupSupporter(QObject *owner = nullptr);
    ~TSetupSupporter() override;

    QString CompanyName() const { return FCompanyName; }
    void setCompanyName(const QString &value) { FCompanyName = value; }
    QString CardNameA() const { return FCardNameA; }
    void setCardNameA(const QString &value) { FCardNameA = value; }
    QString CardNameB() const { return FCardNameB; }
    void setCardNameB(const QString &value) { FCardNameB = value; }
    bool UseCardNameB() const { return FUseCardNameB; }
    void setUseCardNameB(bool value) { FUseCardNameB = value; }
    QString CallHow() const { return FCallHow; }
    void setCallHow(const QString &value) { FCallHow = value; }
    bool MultiPort() const { return FMultiPort; }
    void setMultiPort(bool value) { FMultiPort = value; }
    quint8 Channels() const { return FChannels; }
    void setChannels(quint8 value) { FChannels = value; }
    bool ChangeButtons() const { return FChangeButtons; }
    void setChangeButtons(bool value) { FChangeButtons = value; }
    bool bSeries() const { return FSeries; }
    void setBSeries(bool value) { FSeries = value; }
    int Tag() const { return m_tag; }
    void setTag(int value) { m_tag = value; }

    // Events. The supporter always passes itself as Sender.
    const TNotifyEvent &OnBeginCalib() const { return FOnBeginCalib; }
    void setOnBeginCalib(TNotifyEvent handler); // runs UpdateTimer
    const TPCIEvent &OnGetCardString() const { return FOnGetCardString; }
    void setOnGetCardString(TPCIEvent handler) { FOnGetCardString = std::move(handler); }
    const TCalibEvent &OnGetCalibString() const { return FOnGetCalibString; }
    void setOnGetCalibString(TCalibEvent handler) { FOnGetCalibString = std::move(handler); }
    // The supporter has no stop button of its own: an application that
    // offers one stops a calibration with StopCalibration and may keep its
    // handler here. Nothing in the supporter calls it.
    const TNotifyEvent &OnStopButtonClick() const { return FOnStopButtonClick; }
    void setOnStopButtonClick(TNotifyEvent handler) { FOnStopButtonClick = std::move(handler); }
    const TNotifyEvent &OnStartButtonClick() const { return FOnStartButtonClick; }
    void setOnStartButtonClick(TNotifyEvent handler) { FOnStartButtonClick = std::move(handler); }

    // What the set-up built; empty until it has run (PCIForm stays empty
    // without OnGetCardString).
    QLabel *HeaderLabel() const { return FHeaderLabel; }
    THelpForm *HelpForm() const { return FHelpForm; }
    TTechForm *TechForm() const { return FTechForm; }
    TPCIForm *PCIForm() const { return FPCIForm; }

    // The application's idle handler: detaches itself, then SetupWindows.
    void IdleSetup(QObject *Sender, bool &Done);
    // The one-time set-up of the header label and the support windows.
    void SetupWindows();
    void ShowPCIForm(QObject *Sender);
    // Hides the window of Sender, which must be a control (EInvalidCast).
    void CloseButtonClick(QObject *Sender);

    // Runs the timer exactly while FCalibrating or FHelpPending is set.
    void UpdateTimer();
    void SetCalibrating(bool Value);
    bool isCalibrating() const { return FCalibrating; }
    bool isHelpPending() const { return FHelpPending; }

    // Calibration. Displays are registered by the application (at most
    // MaxCalibDisplays; more throw), each list already holding a line per
    // channel. BeginCalibration starts passes on the timer; StopCalibration
    // ends the calibration as a failed pass's Cancel does (ResetButtons).
    void AddCalibDisplay(const TCalibDisplay &display);
    int CalibDisplayCount() const { return int(FCalibDisplays.size()); }
    void BeginCalibration() { SetCalibrating(true); }
    void StopCalibration() { ResetButtons(); }
    void ResetButtons();
    // Rewrites line Channel of every display's list (EListError when the
    // line does not exist).
    void ShowChannelText(quint8 Channel, const QString &Text);

    // Texts built from the properties.
    QString CardName() const;
    QString SeriesSuffix() const;
    QString HeaderText(bool cardFound) const;
    QString InstructionsText() const;
    QString SupportText() const;

    // The instructions window's growth factor on a screen of that size: the
    // smaller of height / 450 and width / 800, never below 1.
    static double ScreenScale(const QSize &screen);

protected:
    void WndProc(TMessage &Message);
    void TimerTick();

private:
    void CalibrationPass();
    void SetupHeaderLabel(QWidget *mainForm);
    void SetupHelpForm(QWidget *mainForm);
    void SetupTechForm(QWidget *mainForm);
    void SetupDisplayPCIItem(QWidget *mainForm);
    void SetupPCIForm(QWidget *mainForm);
    bool ReadCardList();
    QSize screenSize() const;

    QString FCompanyName;
    QString FCardNameA;
    QString FCardNameB;
    bool FUseCardNameB = false;
    QString FCallHow;
    bool FMultiPort = false;
    quint8 FChannels = 8;
    bool FChangeButtons = true;
    bool FSeries = true;
    TPCIEvent FOnGetCardString;
    TCalibEvent FOnGetCalibString;
    TNotifyEvent FOnStopButtonClick;
    TNotifyEvent FOnStartButtonClick;
    bool FHelpPending = false;
    bool FCalibrating = false;
    TUtilityWindow *FWindowHandle = nullptr;
    TNotifyEvent FOnBeginCalib;
    QPointer<QLabel> FHeaderLabel;
    QPointer<TPCIForm> FPCIForm;
    QPointer<THelpForm> FHelpForm;
    QPointer<TTechForm> FTechForm;
    QList<TCalibDisplay> FCalibDisplays;
    int m_tag = 0;
    // A tick's error report is open: its modal loop keeps the timer running.
    bool m_reportingTickError = false;
};
