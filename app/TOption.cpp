/*
 * Binds one row of the option table to the main window's controls and keeps a panel's drop-down
 * and its jumpers in step. A TOption is a short-lived view: it finds the panel through the form's
 * field and the box and jumpers by name inside it, holding the jumpers through guarded pointers.
 * Choosing an item draws that item's first drawing. Clicking a jumper picks the first drawing that
 * agrees with it and sets the other jumpers and the item. Reading back matches the jumpers' states
 * to a drawing.
 */
#include "TOption.h"

#include "TComboBox.h"
#include "TMainForm.h"
#include "TRadioPanel.h"
#include "TThreeJumper.h"
#include "TTwoJumper.h"

#include <algorithm>

TOption::TOption(const TMainForm &form, const OptionRow &row)
    : m_row(&row)
{
    // The panel moves into its popup for good the first time the popup
    // opens: it is found through the form's field, its controls inside it.
    m_panel = row.Panel ? form.*row.Panel : nullptr;
    // With no panel, the box and jumpers stay unset and isValid is false.
    if (!m_panel)
        return;
    m_box = m_panel->findChild<TComboBox *>(row.Box);
    for (const QString &name : row.Jumpers)
        m_jumpers << m_panel->findChild<TJumperBase *>(name);
}

TOption TOption::Of(const TMainForm &form, const TRadioPanel *panel)
{
    for (const OptionRow &row : optionTable()) {
        if (panel && form.*row.Panel == panel)
            return TOption(form, row);
    }
    // A null panel, or one not in the table, yields a view over an empty row, which isValid
    // rejects.
    static const OptionRow none;
    return TOption(form, none);
}

QList<TOption> TOption::All(const TMainForm &form)
{
    QList<TOption> options;
    for (const OptionRow &row : optionTable())
        options << TOption(form, row);
    return options;
}

bool TOption::isValid() const
{
    if (!m_panel || !m_box || m_row->Drawings.isEmpty())
        return false;
    for (const QPointer<TJumperBase> &jumper : m_jumpers) {
        if (!jumper)
            return false;
    }
    return true;
}

int TOption::StateOf(const TJumperBase *jumper)
{
    if (const auto *two = qobject_cast<const TTwoJumper *>(jumper))
        return two->Closed() ? 1 : 0;
    if (const auto *three = qobject_cast<const TThreeJumper *>(jumper))
        return three->JumperState();
    return -1;
}

void TOption::SetState(TJumperBase *jumper, int state)
{
    if (auto *two = qobject_cast<TTwoJumper *>(jumper))
        two->setClosed(state != 0);
    else if (auto *three = qobject_cast<TThreeJumper *>(jumper))
        three->setJumperState(TJumperState(state));
}

const OptionDrawing &TOption::drawing(int index) const
{
    static const OptionDrawing none;
    return index >= 0 && index < m_row->Drawings.size() ? m_row->Drawings.at(index) : none;
}

int TOption::DrawnIndex() const
{
    const QList<OptionDrawing> &drawings = m_row->Drawings;
    auto matches = [this](const OptionDrawing &d, qsizetype count) {
        for (qsizetype j = 0; j < count && j < m_jumpers.size(); ++j) {
            if (!m_jumpers.at(j) || d.States.value(j, -1) != StateOf(m_jumpers.at(j)))
                return false;
        }
        return true;
    };
    for (qsizetype i = 0; i < drawings.size(); ++i) {
        if (matches(drawings.at(i), m_jumpers.size()))
            return int(i);
    }
    // A combination no rule draws (set from code): the first jumper decides.
    for (qsizetype i = 0; i < drawings.size(); ++i) {
        if (matches(drawings.at(i), 1))
            return int(i);
    }
    return 0;
}

int TOption::DrawingOfItem(int item) const
{
    const QList<OptionDrawing> &drawings = m_row->Drawings;
    for (qsizetype i = 0; i < drawings.size(); ++i) {
        if (drawings.at(i).Item == item)
            return int(i);
    }
    return -1;
}

void TOption::Draw(int index) const
{
    const OptionDrawing &d = drawing(index);
    // Jumpers with a nonzero state are set in the first pass, open ones in the second.
    for (bool fitting : {true, false}) {
        for (qsizetype j = 0; j < m_jumpers.size(); ++j) {
            const int state = d.States.value(j, 0);
            if (m_jumpers.at(j) && (state != 0) == fitting)
                SetState(m_jumpers.at(j), state);
        }
    }
}

void TOption::ItemChosen() const
{
    if (!m_box)
        return;
    int last = 0;
    for (const OptionDrawing &d : m_row->Drawings)
        last = std::max(last, d.Item);
    const int index = m_box->ItemIndex();
    // An index outside the table's items, such as -1 for no selection, falls back to the highest
    // item; for the clock that is X4.
    const int item = index >= 0 && index <= last ? index : last;
    if (const int d = DrawingOfItem(item); d >= 0)
        Draw(d);
}

void TOption::JumperClicked(const TJumperBase *jumper) const
{
    qsizetype clicked = -1;
    for (qsizetype j = 0; j < m_jumpers.size(); ++j) {
        if (m_jumpers.at(j).data() == jumper)
            clicked = j;
    }
    if (clicked < 0)
        return;
    const int state = StateOf(jumper);
    const QList<OptionDrawing> &drawings = m_row->Drawings;
    // Clicking the 422 jumper to fitted matches drawing {1,0}: the 485 jumper is opened and the
    // drop-down moves to item 1.
    for (const OptionDrawing &d : drawings) {
        if (d.States.value(clicked, -1) != state)
            continue;
        for (qsizetype j = 0; j < m_jumpers.size(); ++j) {
            if (j != clicked && m_jumpers.at(j))
                SetState(m_jumpers.at(j), d.States.value(j, 0));
        }
        if (m_box)
            m_box->setItemIndex(d.Item);
        return;
    }
}

bool TOption::ItemSaysAll(int drawing) const
{
    // True when the drawing is the first one for its item, so that item's text names it.
    return DrawingOfItem(m_row->Drawings.value(drawing).Item) == drawing;
}

void TOption::Entered() const
{
    if (m_box)
        m_box->setItemIndex(Item());
}
