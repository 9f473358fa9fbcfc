#pragma once

#include "TSetupSheet.h"

class TMainForm;
class TRadioPanel;

// The setup sheet of the main window's guide as it stands: the header
// line's text, the photograph with a number on every circle, and one row
// per option of the "&Settings" menu, in the menu's order, whose value is
// the item its jumper drawings stand for.
class TGuideSheet
{
public:
    static TSetupSheet Build(const TMainForm &form);

    // "TWINPORT-2" -> "twinport-2-setup-sheet.pdf".
    static QString FileName(const TMainForm &form);

    // The option titles, in the "&Settings" menu's order, with the panel
    // their circles name.
    struct Entry
    {
        QString Title;
        const TRadioPanel *Panel = nullptr;
    };
    static QList<Entry> OptionEntries(const TMainForm &form);

private:
    static QStringList OptionTitles(const TMainForm &form);
    // The value the drawings of the form's option panel stand for.
    static QString ValueOf(const TMainForm &form, const TRadioPanel *panel);
};
