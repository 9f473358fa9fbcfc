#pragma once

class QComboBox;
class QWidget;
class TButton;

// One calibration display: where a calibration writes its channel texts,
// which button it gives back, and which control it hides while it runs.
// Each field is the address of a variable that holds the control (typically
// a form's field), read again at each use, so the display follows the
// variable when the application replaces the control. A null address or a
// null control is skipped.
struct TCalibDisplay
{
    QComboBox **ListControl = nullptr;  // line n shows channel n
    TButton **ActionButton = nullptr;   // gets "Start" and OnStartButtonClick back
    QWidget **HideControl = nullptr;    // hidden at the start of each pass
};
