/*
 * Builds the table that ties each option's panel to its drop-down, its jumpers by object name and
 * the drawings they can show; TOption reads it to move between items and jumper states.
 */
#include "OptionTable.h"

#include "JumperTypes.h"
#include "TMainForm.h"

namespace {

// Drawing states of a two-pin jumper, in the form TOption::StateOf reads them.
constexpr int Open = 0;
constexpr int Fitted = 1;

} // namespace

const QList<OptionRow> &optionTable()
{
    // A function-local static, built at the first call and shared by every caller after that.
    static const QList<OptionRow> table{
        {&TMainForm::ClockPanel, QStringLiteral("ClockBox"), {QStringLiteral("ClockJumper")},
         {{QStringLiteral("X1"), 0, {JumperTypes::jsLeft}},
          {QStringLiteral("X4"), 1, {JumperTypes::jsRight}},
          // A click steps the cap off the pins; the drop-down keeps X1.
          {QStringLiteral("No cap fitted"), 0, {JumperTypes::jsOpen}}}},
        {&TMainForm::ProtocolPanel, QStringLiteral("ProtocolBox"),
         {QStringLiteral("_422Jumper"), QStringLiteral("_485Jumper")},
         {{QStringLiteral("RS485 fitted"), 0, {Open, Fitted}},
          {QStringLiteral("RS422 fitted"), 1, {Fitted, Open}}}},
        {&TMainForm::TermoutPanel, QStringLiteral("TermoutBox"), {QStringLiteral("TermoutJumper")},
         {{QStringLiteral("Fitted"), 0, {Fitted}}, {QStringLiteral("Open"), 1, {Open}}}},
        {&TMainForm::TerminateInPanel, QStringLiteral("TerminateInBox"),
         {QStringLiteral("TerminateInJumper")},
         {{QStringLiteral("Fitted"), 0, {Fitted}}, {QStringLiteral("Open"), 1, {Open}}}},
    };
    return table;
}
