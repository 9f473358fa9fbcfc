#pragma once

// The main window's published fields: every component of its definition
// that the window's code reaches by name, as (class, name). The window
// declares a field for each and binds it after loading the definition.
#define MAIN_FORM_FIELDS(X) \
    X(TMainMenu, MainMenu1) \
    X(TMenuItem, File1) \
    X(TMenuItem, Help1) \
    X(TMenuItem, Howtousethisprogram1) \
    X(TMenuItem, Exit2) \
    X(TMenuItem, TechnicalSupport1) \
    X(TMenuItem, PrintSetupSheet1) \
    X(TMenuItem, ExportSetupSheetasPDF1) \
    X(TMenuItem, N1) \
    X(TBoardImage, BoardImage1) \
    X(TRadioPanel, ClockPanel) \
    X(TThreeJumper, ClockJumper) \
    X(TLabel, Label13) \
    X(TLabel, Label14) \
    X(TComboBox, ClockBox) \
    X(TBoardHighlight, ProtocolHighlight3) \
    X(TBoardHighlight, ProtocolHighlight1) \
    X(TBoardHighlight, TermoutHighlight1) \
    X(TBoardHighlight, TerminHighlight1) \
    X(TBoardHighlight, ClockHighlight) \
    X(TLabel, Label1) \
    X(TRadioPanel, TerminateInPanel) \
    X(TTwoJumper, TerminateInJumper) \
    X(TLabel, Label22) \
    X(TComboBox, TerminateInBox) \
    X(TRadioPanel, TermoutPanel) \
    X(TTwoJumper, TermoutJumper) \
    X(TLabel, Label21) \
    X(TComboBox, TermoutBox) \
    X(TRadioPanel, ProtocolPanel) \
    X(TTwoJumper, _422Jumper) \
    X(TTwoJumper, _485Jumper) \
    X(TLabel, Label19) \
    X(TLabel, Label20) \
    X(TComboBox, ProtocolBox) \
    X(TSetupSupporter, SetSup) \
    X(TBoardHighlight, TermoutHighlight0) \
    X(TBoardHighlight, TerminHighlight0) \
    X(TBoardHighlight, ProtocolHighlight0) \
    X(TBoardHighlight, ProtocolHighlight2)
