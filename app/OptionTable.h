#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TMainForm;
class TRadioPanel;

// A way the jumpers of one option can be drawn, and the drop-down item it
// stands for.
struct OptionDrawing
{
    // What a saved configuration and the setup sheet call the drawing when
    // the item alone does not say it (a cap fitted nowhere).
    QString Name;
    int Item = 0;
    // One per jumper of the option, in the row's order: 1 for a fitted
    // two-pin jumper and 0 for an open one; a three-pin jumper's
    // TJumperState.
    QList<int> States;
};

// One option of the guide: its panel, the drop-down in it, the jumper
// drawings it sets and every drawing the handlers can reach. The first
// drawing of an item is the one choosing that item draws; clicking a jumper
// selects the first drawing that shows the jumper as the click left it.
struct OptionRow
{
    TRadioPanel *TMainForm::*Panel = nullptr;
    QString Box;
    QStringList Jumpers;
    QList<OptionDrawing> Drawings;
};

// Every option of the main window. The handlers, the setup sheet and the
// settings files all read this one table: a new value of an option is a
// new item in the definition's drop-down and a new drawing here.
const QList<OptionRow> &optionTable();
