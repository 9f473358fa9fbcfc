#pragma once

#include <QMainWindow>
#include <QStringList>

#include "MainFormFields.h"

class TLabel;
class TBoardHighlight;
class TBoardImage;
class TPicture;
class TComboBox;
class TMainMenu;
class TMenuItem;
class TRadioPanel;
class TSetupSupporter;
class TThreeJumper;
class TTwoJumper;

// The main window of the jumper guide. Its components are built from the
// window's stored definition and live on the central widget, the form's
// client area; each is reachable through the field named after it. The
// window keeps no state of its own: the guide's state is in its controls,
// and where its file dialogs start in a TFilePlaces child.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

#define MAIN_FORM_DECLARE_FIELD(Class, Name) Class *Name = nullptr;
    MAIN_FORM_FIELDS(MAIN_FORM_DECLARE_FIELD)
#undef MAIN_FORM_DECLARE_FIELD

    // Creation: hands the first idle moment to the support component.
    void FormCreate(QObject *Sender);
    void Exit2Click(QObject *Sender);
    void Howtousethisprogram1Click(QObject *Sender);
    void TechnicalSupport1Click(QObject *Sender);
    // A configuration of the options, saved to and opened from a file the
    // user names.
    void OpenSettings1Click(QObject *Sender);
    void SaveSettingsAs1Click(QObject *Sender);
    // The program's name, version and licence; Qt's own box beside it.
    void About1Click(QObject *Sender);
    void AboutQt1Click(QObject *Sender);
    // The setup sheet of the choices made: previewed and printed, or
    // written as a PDF.
    void PrintSetupSheet1Click(QObject *Sender);
    void ExportSetupSheetasPDF1Click(QObject *Sender);

    // Each option's combo box and jumper drawing follow each other; entering
    // a panel selects the item that names its drawing.
    void ClockBoxChange(QObject *Sender);
    void ClockJumperClick(QObject *Sender);
    void ClockPanelEnter(QObject *Sender);
    void ProtocolBoxChange(QObject *Sender);
    void _422JumperClick(QObject *Sender);
    void _485JumperClick(QObject *Sender);
    void ProtocolPanelEnter(QObject *Sender);
    void TermoutBoxChange(QObject *Sender);
    void TermoutJumperClick(QObject *Sender);
    void TermoutPanelEnter(QObject *Sender);
    void TerminateInBoxChange(QObject *Sender);
    void TerminateInJumperClick(QObject *Sender);
    void TerminateInPanelEnter(QObject *Sender);

    // What could not be loaded from the definition; empty normally.
    QStringList loadErrors() const { return m_loadErrors; }

    // The photograph as stored in the program's resources (JPEG data).
    static QByteArray photographData();
    // The same photograph at twice the resolution, for screens above ratio 1
    // (JPEG data, not copied out of the resources).
    static QByteArray photographDoubleData();
    // Decodes the photograph into the picture. Data that cannot be decoded
    // leaves the picture as it was and is reported once, in a message box
    // after the event loop has started, unless context is gone by then;
    // returns whether the picture took the photograph.
    static bool loadPhotograph(TPicture *picture, const QByteArray &data, QObject *context);

private:
    void bindFields();
    void alignToWorkArea();
    void ensureSupportWindows();

    QStringList m_loadErrors;
};
