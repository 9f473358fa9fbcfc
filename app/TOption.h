#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include "OptionTable.h"

class TComboBox;
class TJumperBase;
class TMainForm;
class TRadioPanel;

// One row of the option table on a live main window: the rules that keep
// the option's drop-down and its jumper drawings in step, worked out from
// the row alone. The drop-down's own setter and the jumpers' setters raise
// no user event, so no rule ever runs another.
class TOption
{
public:
    TOption(const TMainForm &form, const OptionRow &row);

    // The option whose row names this panel; an option with no panel when
    // none does.
    static TOption Of(const TMainForm &form, const TRadioPanel *panel);
    // Every option of the form, in the table's order.
    static QList<TOption> All(const TMainForm &form);

    bool isValid() const;
    const OptionRow &row() const { return *m_row; }
    TRadioPanel *panel() const { return m_panel; }
    TComboBox *box() const { return m_box; }
    const QList<QPointer<TJumperBase>> &jumpers() const { return m_jumpers; }

    // The drawing the jumpers show now, as an index into the row's drawings.
    int DrawnIndex() const;
    // The item that drawing stands for.
    int Item() const { return drawing(DrawnIndex()).Item; }
    const OptionDrawing &drawing(int index) const;
    // The drawing choosing an item draws.
    int DrawingOfItem(int item) const;
    // Whether the item's name says everything the drawing shows.
    bool ItemSaysAll(int drawing) const;

    // The drop-down was changed: draw its item. No selection (-1) counts as
    // the last item, as "any index but 0" does for two.
    void ItemChosen() const;
    // A jumper was clicked and has already stepped: the other jumpers and
    // the drop-down follow it.
    void JumperClicked(const TJumperBase *jumper) const;
    // Focus entered the panel: the drop-down names the drawing.
    void Entered() const;
    // Sets the jumpers to a drawing, fitting caps before taking others off.
    void Draw(int drawing) const;

    static int StateOf(const TJumperBase *jumper);
    static void SetState(TJumperBase *jumper, int state);

private:
    const OptionRow *m_row = nullptr;
    TRadioPanel *m_panel = nullptr;
    TComboBox *m_box = nullptr;
    QList<QPointer<TJumperBase>> m_jumpers;
};
